// The real binary on a pseudo-terminal: the key prompt after a fatal report, and the terminal put
// back on every way out of the wait.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>

#include "testing/captured_tones.h"
#include "testing/posix/pty_session.h"
#include "testing/posix/sound_setup.h"
#include "testing/posix/speaker_check.h"
#include "testing/run_binary.h"

namespace {

using namespace tolbrix::testing;

const std::string kFatalDate = "1/1/32768";
const std::string kReport = "\r\n\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n";
const std::string kPrompt = "\r\nHit any key to return to system";

bool readsKeyByKey(const termios& settings) {
  return (settings.c_lflag & ICANON) == 0;
}

std::string endOf(const PtyResult& result) {
  return result.end ? result.end->describe() : "still running";
}

void expectSettings(const termios& expected, const PtyResult& result) {
  ASSERT_TRUE(result.settingsAfter.has_value());
  EXPECT_EQ(settingsDifference(expected, *result.settingsAfter), "");
}

class KeyWaitTest : public ::testing::Test {
 protected:
  // Runs the fatal date and returns once the prompt is shown and the terminal is in wait mode.
  void startWaiting(const PtyOptions& options = {}) {
    session_ = std::make_unique<PtySession>(binaryUnderTest(), std::vector{kFatalDate}, options);
    ASSERT_TRUE(session_->awaitOutput(kPrompt)) << session_->terminalOutput();
    ASSERT_TRUE(session_->awaitSettings(&readsKeyByKey));
  }

  std::unique_ptr<PtySession> session_;
};

TEST_F(KeyWaitTest, WaitsWithoutEchoAndWithoutAnyKeyThatHasAMeaningOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  const auto waiting = session_->settingsNow();
  ASSERT_TRUE(waiting.has_value());
  EXPECT_EQ(waiting->c_lflag & static_cast<tcflag_t>(ECHO), 0U);
  EXPECT_EQ(waiting->c_lflag & static_cast<tcflag_t>(ISIG), 0U);
  EXPECT_EQ(waiting->c_lflag & static_cast<tcflag_t>(IEXTEN), 0U);
  EXPECT_EQ(waiting->c_iflag & static_cast<tcflag_t>(IXON), 0U);
  EXPECT_EQ(waiting->c_cc[VMIN], 1);
  EXPECT_EQ(waiting->c_cc[VTIME], 0);
}

struct Key {
  const char* name;
  std::string bytes;
  friend void PrintTo(const Key& key, std::ostream* out) { *out << key.name; }
};

class KeyEndsTheWaitTest : public KeyWaitTest, public ::testing::WithParamInterface<Key> {};

TEST_P(KeyEndsTheWaitTest, ConsumedWithoutEchoTerminalPutBackExitZero) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->type(GetParam().bytes);
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(result.out, kReport + kPrompt + "\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.unreadInput, 0);
  expectSettings(session_->settingsBefore(), result);
}

// The control keys are ordinary keys during the wait: no signal, no flow control, no quoting.
INSTANTIATE_TEST_SUITE_P(Keys, KeyEndsTheWaitTest,
                         ::testing::Values(Key{"Letter", "k"}, Key{"Enter", "\r"},
                                           Key{"CtrlC", "\x03"}, Key{"CtrlBackslash", "\x1c"},
                                           Key{"CtrlZ", "\x1a"}, Key{"CtrlS", "\x13"},
                                           Key{"CtrlQ", "\x11"}, Key{"CtrlV", "\x16"},
                                           Key{"CtrlD", "\x04"}, Key{"ArrowUp", "\x1b[A"}),
                         [](const auto& key) { return std::string(key.param.name); });

class TypedAheadTest : public KeyWaitTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TypedAheadTest, KeysTypedBeforeThePromptDoNotEndTheWait) {
  ASSERT_NO_FATAL_FAILURE(startWaiting({.typedAhead = GetParam()}));
  const auto early = session_->nextEvent(300ms);
  ASSERT_FALSE(early.has_value()) << early->describe();
  session_->type("k");
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  expectSettings(session_->settingsBefore(), result);
}

INSTANTIATE_TEST_SUITE_P(TypedAhead, TypedAheadTest,
                         ::testing::Values("x", "half a line", "a whole line\r"),
                         [](const auto& param) {
                           std::string name;
                           for (const char c : param.param) name += std::isalpha(c) ? c : '_';
                           return name;
                         });

// Every signal whose default action ends the process, the real-time ones included.
std::vector<int> endingSignals() {
  std::vector<int> signals{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                           SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                           SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                           SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

class EndingSignalTest : public KeyWaitTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, PutsTheTerminalBackThenEndsByTheSameSignal) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->signal(GetParam());
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), (JobEvent{JobEvent::Kind::signalled, GetParam()}.describe()));
  EXPECT_EQ(result.out, kReport + kPrompt);
  expectSettings(session_->settingsBefore(), result);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::ValuesIn(endingSignals()),
                         [](const auto& signal) {
                           const char* name = sigabbrev_np(signal.param);
                           return name != nullptr ? std::string(name)
                                                  : "RT" + std::to_string(signal.param);
                         });

void expectStopped(PtySession& session, int stop) {
  const auto stopped = session.nextEvent();
  ASSERT_TRUE(stopped.has_value());
  ASSERT_EQ(stopped->describe(), (JobEvent{JobEvent::Kind::stopped, stop}.describe()));
}

// With SIGCONT caught, or ignored from the start and so left so: the stop's own handler then takes
// the wait again once the run goes on.
struct StartingSignals {
  const char* name;
  std::vector<int> ignored;
  friend void PrintTo(const StartingSignals& s, std::ostream* os) { *os << s.name; }
};

class StopAndContinueTest : public KeyWaitTest,
                            public ::testing::WithParamInterface<StartingSignals> {};

TEST_P(StopAndContinueTest, StoppedFromOutsideItPutsTheTerminalBackAndWaitsAgainWhenContinued) {
  ASSERT_NO_FATAL_FAILURE(startWaiting({.ignored = GetParam().ignored}));
  session_->signal(SIGTSTP);
  ASSERT_NO_FATAL_FAILURE(expectStopped(*session_, SIGTSTP));
  const auto whileStopped = session_->settingsNow();
  ASSERT_TRUE(whileStopped.has_value());
  EXPECT_EQ(settingsDifference(session_->settingsBefore(), *whileStopped), "");

  session_->signal(SIGCONT);
  const auto resumed = session_->nextEvent();
  ASSERT_TRUE(resumed.has_value());
  EXPECT_EQ(resumed->describe(), "continued");
  ASSERT_TRUE(session_->awaitSettings(&readsKeyByKey)) << "the wait went on in line mode";
  EXPECT_FALSE(session_->nextEvent(200ms).has_value()) << "the wait did not go on";

  session_->type("k");
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(result.out, kReport + kPrompt + "\r\n");
  expectSettings(session_->settingsBefore(), result);
}

INSTANTIATE_TEST_SUITE_P(Dispositions, StopAndContinueTest,
                         ::testing::Values(StartingSignals{"ContinueCaught", {}},
                                           StartingSignals{"ContinueIgnored", {SIGCONT}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Stopped during the wait and continued in the background, as with Ctrl-Z and bg, the run
// cannot read the terminal any more: the wait ends, the run with it, and it is not stopped again.
TEST_F(KeyWaitTest, StoppedAndContinuedInTheBackgroundItEndsWithoutStoppingAgain) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->signal(SIGTSTP);
  ASSERT_NO_FATAL_FAILURE(expectStopped(*session_, SIGTSTP));
  ASSERT_TRUE(session_->sendToBackground());
  session_->signal(SIGCONT);
  auto event = session_->nextEvent();
  // The leader may see it continue, or already see it end.
  if (event && event->kind == JobEvent::Kind::continued) event = session_->nextEvent();
  ASSERT_TRUE(event.has_value()) << "still running";
  EXPECT_EQ(event->describe(), "exited with 0");
  const PtyResult result = session_->finish();
  EXPECT_EQ(result.out, kReport + kPrompt + "\r\n");
  expectSettings(session_->settingsBefore(), result);
}

// SIGSTOP cannot be caught. A job-control shell puts its own modes back while the job is
// stopped; the continued run must take its wait settings again, and leave the shell's at the end.
TEST_F(KeyWaitTest, AfterAnUncatchableStopAndTheShellsModesItWaitsKeyByKeyAgain) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->signal(SIGSTOP);
  ASSERT_NO_FATAL_FAILURE(expectStopped(*session_, SIGSTOP));
  termios shells = session_->settingsBefore();
  shells.c_cc[VERASE] = 0x08;  // a shell's own modes, told apart from the first ones
  session_->setSettings(shells);

  session_->signal(SIGCONT);
  ASSERT_TRUE(session_->awaitSettings(&readsKeyByKey)) << "the wait went on in line mode";
  const auto waiting = session_->settingsNow();
  ASSERT_TRUE(waiting.has_value());
  EXPECT_EQ(waiting->c_lflag & static_cast<tcflag_t>(ECHO), 0U);

  session_->type("k");
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(result.unreadInput, 0) << "the key needed Enter";
  expectSettings(shells, result);
}

// The wait ends at once; the last line end then cannot be written, which is a write error.
TEST_F(KeyWaitTest, AHangUpEndsTheWaitPromptly) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->hangUp();
  const PtyResult result = session_->finish(2s);
  EXPECT_EQ(endOf(result), "exited with 255");
  EXPECT_EQ(result.err, "tolbrix: write error: Input/output error\n");
}

TEST(KeyWaitBackgroundTest, ABackgroundRunIsNeverStoppedAndDoesNotWait) {
  PtySession session(binaryUnderTest(), {kFatalDate}, {.foreground = false});
  const auto end = session.nextEvent();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->describe(), "exited with 0");
  const PtyResult result = session.finish();
  EXPECT_EQ(result.out, kReport) << "no prompt nobody can answer";
  expectSettings(session.settingsBefore(), result);
}

struct NoWaitCase {
  const char* name;
  std::string argument;
  PtyOptions options;
  std::string out;
  friend void PrintTo(const NoWaitCase& c, std::ostream* os) { *os << c.name; }
};

class NoWaitTest : public ::testing::TestWithParam<NoWaitCase> {};

TEST_P(NoWaitTest, WritesExactlyTheseBytesAndEndsWithoutAKey) {
  PtySession session(binaryUnderTest(), {GetParam().argument}, GetParam().options);
  const PtyResult result = session.finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.err, "");
  expectSettings(session.settingsBefore(), result);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NoWaitTest,
    ::testing::Values(
        NoWaitCase{"InputFromDevNull", kFatalDate, {.input = Stream::devNull}, kReport},
        NoWaitCase{"OutputToAPipe", kFatalDate, {.output = Stream::pipe}, kReport},
        NoWaitCase{"OutputToAFile", kFatalDate, {.output = Stream::file}, kReport},
        NoWaitCase{"GoodDate", "12/25/1990", {}, "\r\nA cold Tuesday\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// With output suspended (Ctrl-S), a write to the terminal waits until it is resumed: the bell,
// rung without waiting, loses its ring, and the run ends with the tones' time, not at the deadline
// at which a stuck sound thread would be left behind (0.42 s after the tones' end).
TEST(SoundOrderTest, TheBellOfASuspendedTerminalDoesNotHoldTheRun) {
  if (tolbrix::testing::machineHasASpeaker()) GTEST_SKIP() << "the speaker would play the tones";
  const tolbrix::testing::ScratchFolder folder;
  const auto started = std::chrono::steady_clock::now();
  PtySession session(binaryUnderTest(), {"13/01/1990"},
                     {.output = Stream::pipe,
                      .outputSuspended = true,
                      .environment = {folder.alsaConfig("pcm.!default { type hw card 7 }\n")}});
  const auto end = session.nextEvent();
  const auto elapsed = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->describe(), "exited with 0");
  // The tones take 0.33 s after a tick at most; a run held to the deadline takes 0.8 s.
  EXPECT_LT(elapsed, 650ms);
  EXPECT_EQ(session.finish().out, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n");
}

// With a device that plays, the bell (the last resort) stays silent: the terminal gets the
// bytes of the notice and no BEL, and the device gets the tones.
TEST(SoundOrderTest, AWorkingDeviceIsUsedBeforeTheTerminalsBell) {
  if (const std::string why = tolbrix::testing::reasonToSkipWithoutSoundLibrary(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const tolbrix::testing::ScratchFolder folder;
  const auto wav = folder.path() / "tones.wav";
  PtySession session(binaryUnderTest(), {"13/01/1990"},
                     {.environment = {folder.alsaConfig(tolbrix::testing::captureConfig(wav))}});
  const PtyResult result = session.finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(result.out, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n") << "a BEL rang";
  const auto capture = readWav(wav.string());
  ASSERT_TRUE(capture.has_value());
  EXPECT_EQ(measureTones(capture->samples, capture->rate).size(), 2U);
}

}  // namespace
