/*
 * Drives whole runs through a fake system and checks the bytes written, the exit code and the
 * order of events. Each test builds its own fake, whose two flags say whether input and output are
 * terminals, which decides whether the key prompt may follow a fatal report. A bad date or a fatal
 * error still exits with success; here only a failed write does not.
 */
#include "frame/run_frame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testing/fake_system.h"

namespace tolbrix::frame {
namespace {

using FrameRun = testing::FakeSystem;

// The first line end is the empty line startRun writes before it reads the date; of the last two,
// one ends the notice and one is added for a bad date only.
const std::string kNotice = "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n";
const std::string kPrompt = "\r\nHit any key to return to system\r\n";

TEST(RunFrameTest, AGoodDateWritesTheSentenceAndNothingElse) {
  FrameRun run(true, true);
  EXPECT_EQ(run.run({"12/25/1990"}), ExitCode::success);
  EXPECT_EQ(run.output.bytes(), "\r\nA cold Tuesday\r\n");
  EXPECT_FALSE(run.sawEvent("await key"));
  EXPECT_EQ(run.frame.errorCode(), MessageNumber::none);
  EXPECT_TRUE(run.output.closed());
}

// The notice must be out before the run waits for the tones to end.
TEST(RunFrameTest, ABadDateQueuesBothTonesThenShowsTheNoticeBeforeWaitingForThem) {
  FrameRun run(true, true);
  EXPECT_EQ(run.run({"13/01/1990"}), ExitCode::success);
  EXPECT_EQ(run.output.bytes(), kNotice);
  const std::vector<std::string> expected{"tone 1000 2", "tone 500 4", "flush " + kNotice,
                                          "finish tones"};
  EXPECT_EQ(run.log.events, expected);
}

TEST(RunFrameTest, AFatalErrorAtATerminalReportsThenPrompts) {
  FrameRun run(true, true);
  EXPECT_EQ(run.run({"1/1/32768"}), ExitCode::success);
  // Two line ends lead: one from startRun, one from the report itself.
  const std::string report = "\r\n\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n";
  EXPECT_EQ(run.output.bytes(), report + kPrompt);
  EXPECT_EQ(run.frame.errorCode(), messageOf(report::RunTimeError::overflow));
  // The last flush comes from closing the output: keyPrompt writes the final line end after the
  // key and does not flush it.
  const std::vector<std::string> expected{"flush " + report, "finish tones",
                                          "flush \r\nHit any key to return to system", "await key",
                                          "flush \r\n"};
  EXPECT_EQ(run.log.events, expected);
}

struct Streams {
  bool input;
  bool output;
  bool prompts;
  friend void PrintTo(const Streams& s, std::ostream* os) {
    *os << "input " << (s.input ? "tty" : "redirected") << ", output "
        << (s.output ? "tty" : "redirected");
  }
};

class KeyPromptTest : public ::testing::TestWithParam<Streams> {};

TEST_P(KeyPromptTest, OnlyWhenBothStreamsAreTerminals) {
  FrameRun run(GetParam().input, GetParam().output);
  // The date has to end fatally, since an answered one never prompts, whatever the streams are.
  EXPECT_EQ(run.run({"12/25/4E4"}), ExitCode::success);
  EXPECT_EQ(run.sawEvent("await key"), GetParam().prompts);
  EXPECT_EQ(run.output.bytes().ends_with(kPrompt), GetParam().prompts);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyPromptTest,
                         ::testing::Values(Streams{true, true, true}, Streams{false, true, false},
                                           Streams{true, false, false},
                                           Streams{false, false, false}));

TEST(RunFrameTest, ABackgroundRunDoesNotPrompt) {
  FrameRun run(true, true);
  // Both streams stay terminals, so only the foreground check can hold the prompt back.
  run.terminal.sendToBackground();
  EXPECT_EQ(run.run({"1/1/32768"}), ExitCode::success);
  EXPECT_FALSE(run.output.bytes().ends_with(kPrompt));
  EXPECT_FALSE(run.sawEvent("await key"));
}

TEST(RunFrameTest, AStartUpFailureNeverPrompts) {
  FrameRun run(true, true);
  // Raised without startRun, so one line end leads instead of two.
  EXPECT_EQ(run.frame.raiseFatalError(MessageNumber::startOutOfMemory), ExitCode::success);
  EXPECT_EQ(run.output.bytes(), "\r\nOut of memory");
  EXPECT_FALSE(run.sawEvent("await key"));
}

TEST(RunFrameTest, AFailedWriteIsALowerLayerFailure) {
  FrameRun run(false, false);
  run.output.failWith(ENOSPC);
  EXPECT_EQ(run.run({"12/25/1990"}), ExitCode::lowerLayerFailure);
  EXPECT_EQ(run.errors.bytes(), "tolbrix: write error: No space left on device\n");
}

TEST(RunFrameTest, TheGregorianRuleNamesTheWallCalendarsWeekday) {
  FrameRun own(false, false);
  FrameRun gregorian(false, false);
  // 2000 is a leap year only under the Gregorian rule, so from March 2000 the program's own count
  // runs one day behind: Tuesday for Wednesday.
  own.run({"12/23/2026"});
  gregorian.run({"12/23/2026"}, report::LeapRule::gregorian);
  EXPECT_EQ(own.output.bytes(), "\r\nA cold Tuesday\r\n");
  EXPECT_EQ(gregorian.output.bytes(), "\r\nA cold Wednesday\r\n");
}

}  // namespace
}  // namespace tolbrix::frame
