// The real binary on a pseudo-terminal: the key prompt after a fatal report, and the terminal put
// back on every way out of the wait.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <memory>
#include <string>

#include "testing/pty_session.h"

namespace {

using namespace tolbrix::testing;

const std::string kFatalDate = "1/1/32768";
const std::string kReport = "\r\n\r\nOverflow in module TOLBRIX  at address SSSS:OOOO\r\n";
const std::string kPrompt = "\r\nHit any key to return to system";

// The call site is the frame's business; these tests take any well-formed one.
std::string withAnyAddress(std::string out) {
  const std::string head = "\r\n\r\nOverflow in module TOLBRIX  at address ";
  if (out.compare(0, head.size(), head) != 0 || out.size() < head.size() + 9) return out;
  for (const std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 7U, 8U}) {
    const char digit = out[head.size() + i];
    if (std::string("0123456789ABCDEF").find(digit) == std::string::npos) return out;
  }
  if (out[head.size() + 4] != ':') return out;
  return out.replace(head.size(), 9, "SSSS:OOOO");
}

bool readsKeyByKey(const termios& settings) {
  return (settings.c_lflag & ICANON) == 0;
}

std::string endOf(const PtyResult& result) {
  return result.end ? result.end->describe() : "still running";
}

void expectSettingsPutBack(const PtySession& session, const PtyResult& result) {
  ASSERT_TRUE(result.settingsAfter.has_value());
  EXPECT_EQ(settingsDifference(session.settingsBefore(), *result.settingsAfter), "");
}

class KeyWaitTest : public ::testing::Test {
 protected:
  // Runs the fatal date and returns once the prompt is shown and the terminal is in wait mode.
  void startWaiting(const PtyOptions& options = {}) {
    session_ = std::make_unique<PtySession>(TOLBRIX_BINARY, std::vector{kFatalDate}, options);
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
  EXPECT_EQ(withAnyAddress(result.out), kReport + kPrompt + "\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.unreadInput, 0);
  expectSettingsPutBack(*session_, result);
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
  expectSettingsPutBack(*session_, result);
}

INSTANTIATE_TEST_SUITE_P(TypedAhead, TypedAheadTest,
                         ::testing::Values("x", "half a line", "a whole line\r"));

class EndingSignalTest : public KeyWaitTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, PutsTheTerminalBackThenEndsByTheSameSignal) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->signal(GetParam());
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), (JobEvent{JobEvent::Kind::signalled, GetParam()}.describe()));
  EXPECT_EQ(withAnyAddress(result.out), kReport + kPrompt);
  expectSettingsPutBack(*session_, result);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1,
                                           SIGUSR2),
                         [](const auto& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

TEST_F(KeyWaitTest, StoppedFromOutsideItPutsTheTerminalBackAndWaitsAgainWhenContinued) {
  ASSERT_NO_FATAL_FAILURE(startWaiting());
  session_->signal(SIGTSTP);
  const auto stop = session_->nextEvent();
  ASSERT_TRUE(stop.has_value());
  ASSERT_EQ(stop->describe(), (JobEvent{JobEvent::Kind::stopped, SIGTSTP}.describe()));
  const auto whileStopped = session_->settingsNow();
  ASSERT_TRUE(whileStopped.has_value());
  EXPECT_EQ(settingsDifference(session_->settingsBefore(), *whileStopped), "");

  session_->signal(SIGCONT);
  const auto resumed = session_->nextEvent();
  ASSERT_TRUE(resumed.has_value());
  EXPECT_EQ(resumed->describe(), "continued");
  ASSERT_TRUE(session_->awaitSettings(&readsKeyByKey));
  EXPECT_FALSE(session_->nextEvent(200ms).has_value()) << "the wait did not go on";

  session_->type("k");
  const PtyResult result = session_->finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(withAnyAddress(result.out), kReport + kPrompt + "\r\n");
  expectSettingsPutBack(*session_, result);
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
  PtySession session(TOLBRIX_BINARY, {kFatalDate}, {.foreground = false});
  const auto end = session.nextEvent();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->describe(), "exited with 0");
  const PtyResult result = session.finish();
  EXPECT_EQ(withAnyAddress(result.out), kReport) << "no prompt nobody can answer";
  expectSettingsPutBack(session, result);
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
  PtySession session(TOLBRIX_BINARY, {GetParam().argument}, GetParam().options);
  const PtyResult result = session.finish();
  EXPECT_EQ(endOf(result), "exited with 0");
  EXPECT_EQ(withAnyAddress(result.out), GetParam().out);
  EXPECT_EQ(result.err, "");
  expectSettingsPutBack(session, result);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NoWaitTest,
    ::testing::Values(
        NoWaitCase{"InputFromDevNull", kFatalDate, {.input = Stream::devNull}, kReport},
        NoWaitCase{"OutputToAPipe", kFatalDate, {.output = Stream::pipe}, kReport},
        NoWaitCase{"OutputToAFile", kFatalDate, {.output = Stream::file}, kReport},
        NoWaitCase{"GoodDate", "12/25/1990", {}, "\r\nA cold Tuesday\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
