#include "frame/run_frame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testing/fake_system.h"

namespace tolbrix::frame {
namespace {

using FrameRun = testing::FakeSystem;

const std::string kNotice = "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n";
const std::string kPrompt = "\r\nHit any key to return to system\r\n";

TEST(RunFrameTest, AGoodDateWritesTheSentenceAndNothingElse) {
  FrameRun run(true, true);
  EXPECT_EQ(run.run({"12/25/1990"}), ExitCode::success);
  EXPECT_EQ(run.console.bytes(), "\r\nA cold Tuesday\r\n");
  EXPECT_FALSE(run.sawEvent("await key"));
  EXPECT_EQ(run.frame.errorCode(), 0);
}

TEST(RunFrameTest, ABadDateQueuesBothTonesBeforeTheNoticeAndEndsAfterThem) {
  FrameRun run(true, true);
  const platform::ToneTime start = run.clock.now();
  EXPECT_EQ(run.run({"13/01/1990"}), ExitCode::success);
  EXPECT_EQ(run.console.bytes(), kNotice);
  const auto first = run.positionOf("play 1000 Hz 2.000000 ticks");
  const auto second = run.positionOf("play 500 Hz 4.000000 ticks");
  const auto notice = run.positionOf("print Illegal date !.... specify MM/DD/YYYY");
  const auto drained = run.positionOf("drain");
  EXPECT_LT(first, second);
  EXPECT_LT(second, notice);
  EXPECT_LT(notice, drained);
  EXPECT_LT(drained, static_cast<std::ptrdiff_t>(run.log.events.size()));
  EXPECT_GE(run.clock.now() - start, platform::TonePlayer::kTick * 6) << "ran past the tones";
  EXPECT_FALSE(run.sawEvent("await key"));
}

TEST(RunFrameTest, AFatalErrorAtATerminalReportsThenPrompts) {
  FrameRun run(true, true);
  EXPECT_EQ(run.run({"1/1/32768"}), ExitCode::success);
  const std::string& out = run.console.bytes();
  const std::string head = "\r\n\r\nOverflow in module TOLBRIX  at address 0001:";
  ASSERT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.substr(head.size() + 4), "\r\n" + kPrompt);
  EXPECT_EQ(run.frame.errorCode(), 0x1006);
  EXPECT_LT(run.positionOf("print Hit any key to return to system"), run.positionOf("await key"));
  EXPECT_EQ(run.log.events.back(), "print \r\n");
}

struct Streams {
  bool input;
  bool output;
  bool prompts;
};

void PrintTo(const Streams& s, std::ostream* os) {
  *os << "input " << (s.input ? "tty" : "redirected") << ", output "
      << (s.output ? "tty" : "redirected");
}

class KeyPromptTest : public ::testing::TestWithParam<Streams> {};

TEST_P(KeyPromptTest, OnlyWhenBothStreamsAreTerminals) {
  FrameRun run(GetParam().input, GetParam().output);
  EXPECT_EQ(run.run({"12/25/4E4"}), ExitCode::success);
  EXPECT_EQ(run.sawEvent("await key"), GetParam().prompts);
  EXPECT_EQ(run.console.bytes().ends_with(kPrompt), GetParam().prompts);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyPromptTest,
                         ::testing::Values(Streams{true, true, true}, Streams{false, true, false},
                                           Streams{true, false, false},
                                           Streams{false, false, false}));

TEST(RunFrameTest, ABackgroundRunDoesNotPrompt) {
  FrameRun run(true, true);
  run.terminal.sendToBackground();
  EXPECT_EQ(run.run({"1/1/32768"}), ExitCode::success);
  EXPECT_FALSE(run.console.bytes().ends_with(kPrompt));
  EXPECT_FALSE(run.sawEvent("await key"));
}

TEST(RunFrameTest, QueuedTonesFinishBeforeThePrompt) {
  FrameRun run(true, true);
  run.tones.reset();
  Fault fault;
  run.tones.soundTone(1000, 2, fault);
  EXPECT_EQ(run.frame.raiseFatalError(5, CallSite{}), ExitCode::success);
  EXPECT_LT(run.positionOf("drain"), run.positionOf("print Hit any key to return to system"));
  EXPECT_LT(run.positionOf("silence"), run.positionOf("await key"));
}

TEST(RunFrameTest, AStartUpFailureNeverPrompts) {
  FrameRun run(true, true);
  EXPECT_EQ(run.frame.raiseFatalError(0x9802, CallSite{}), ExitCode::success);
  EXPECT_EQ(run.console.bytes(), "\r\nOut of memory");
  EXPECT_FALSE(run.sawEvent("await key"));
}

TEST(RunFrameTest, AFailedWriteIsALowerLayerFailure) {
  FrameRun run(false, false);
  run.console.failWith(ENOSPC);
  EXPECT_EQ(run.run({"12/25/1990"}), ExitCode::lowerLayerFailure);
  EXPECT_EQ(run.errors.bytes(), "tolbrix: write error: No space left on device\n");
}

}  // namespace
}  // namespace tolbrix::frame
