/*
 * Runs scripted calls against a LoggedStream and compares the log of what reached the stream, the
 * result of the last close and failure(). The parameterized test replays the steps of each
 * BufferCase in order, and adds its own marks to the log the stream writes to, so the order of
 * hand-overs relative to flush and close is checked too. A separate test looks at failure()
 * between a failed hand-over and any close.
 */
#include "platform/buffered_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "testing/logged_stream.h"

namespace tolbrix::platform {
namespace {

using testing::LoggedStream;

// One call on the output: print the text or print it as a block, or flush or close when there is
// none.
struct Step {
  // Only flush and close are marked in the log; a print or a block shows there just through what
  // it makes the output hand over.
  enum class Call { print, block, flush, close } call;
  std::string text;
};
Step print(std::string text) {
  return {Step::Call::print, std::move(text)};
}
Step block(std::string text) {
  return {Step::Call::block, std::move(text)};
}
const Step kFlush{Step::Call::flush, ""};
const Step kClose{Step::Call::close, ""};

struct BufferCase {
  const char* name;
  // At most 16, the size of the storage the test lends; small values force hand-overs in the
  // middle of a text.
  std::size_t capacity;
  std::vector<Step> steps;
  // Taken in order, one per hand-over: {0, EPIPE} lets the first through and fails the second.
  std::deque<int> handOverErrors;  // 0 for one that succeeds; every one after these succeeds
  // Reported by the stream's close; it becomes the result only if no hand-over failed before.
  int closeError;
  // What reached the stream, with a "flush" or "close" where each of those calls was made.
  std::vector<std::string> log;
  int result;  // of the last close, and failure() then
  friend void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }
};

class BufferedOutputTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(BufferedOutputTest, HandsOverWhatTheCallsAskAndKeepsTheFirstFailure) {
  const BufferCase& c = GetParam();
  std::array<char, 16> storage{};
  // first() below has undefined behaviour for a count above the span's size, so a case too large
  // stops here.
  ASSERT_LE(c.capacity, storage.size());
  std::vector<std::string> log;
  LoggedStream output(std::span<char>(storage).first(c.capacity), c.handOverErrors, c.closeError,
                      log);
  // No errno is -1, so a case whose steps lack a close fails the comparison with its result.
  int closed = -1;
  for (const Step& step : c.steps) {
    if (step.call == Step::Call::print) {
      output.printText(step.text);
    } else if (step.call == Step::Call::block) {
      output.printBlock(step.text);
    } else if (step.call == Step::Call::flush) {
      // Logged before the call, so that what the flush hands over comes after its mark.
      log.emplace_back("flush");
      output.flush();
    } else {
      log.emplace_back("close");
      closed = output.close();
    }
  }
  EXPECT_EQ(log, c.log);
  EXPECT_EQ(closed, c.result);
  EXPECT_EQ(output.failure(), c.result);
}

// A full buffer goes out only when another byte arrives: with room for 4, "01" and "23456789" give
// 0123, then 4567, and 89 waits for the close. After a failure the rest is dropped, but the stream
// is still closed, and the earlier errno wins: ENOSPC from the flush stands against EBADF from the
// close. "written to" counts attempts, so it appears even where the only hand-over failed. A
// second close returns the kept result without closing the stream again.
INSTANTIATE_TEST_SUITE_P(
    Calls, BufferedOutputTest,
    ::testing::Values(
        BufferCase{"HeldUntilFlushed",
                   16,
                   {print("A cold "), print("Tuesday"), kFlush, print("\r\n"), kClose},
                   {},
                   0,
                   {"flush", "hand over A cold Tuesday", "close", "hand over \r\n",
                    "close stream, written to"},
                   0},
        BufferCase{"HandedOverInBuffersFullAsItComes",
                   4,
                   {print("01"), print("23456789"), kClose},
                   {},
                   0,
                   {"hand over 0123", "hand over 4567", "close", "hand over 89",
                    "close stream, written to"},
                   0},
        BufferCase{"AnEmptyFlushHandsOverNothing",
                   16,
                   {kFlush, print(""), kFlush, kClose},
                   {},
                   0,
                   {"flush", "flush", "close", "close stream, never written to"},
                   0},
        BufferCase{"NothingAfterAFailedFlush",
                   16,
                   {print("x"), kFlush, print("y"), kFlush, kClose},
                   {ENOSPC},
                   EBADF,
                   {"flush", "hand over x", "flush", "close", "close stream, written to"},
                   ENOSPC},
        BufferCase{"NothingOfTheTextAfterAFailedHandOver",
                   4,
                   {print("0123456789"), print("more"), kClose},
                   {0, EPIPE},
                   0,
                   {"hand over 0123", "hand over 4567", "close", "close stream, written to"},
                   EPIPE},
        BufferCase{"TheCloseReportsAFailureOnlyItSees",
                   16,
                   {print("x"), kClose},
                   {},
                   EIO,
                   {"close", "hand over x", "close stream, written to"},
                   EIO},
        BufferCase{"SilentAfterTheClose",
                   4,
                   {print("x"), kClose, print("late text"), kFlush, kClose},
                   {},
                   0,
                   {"close", "hand over x", "close stream, written to", "flush", "close"},
                   0},
        // A block goes as it is, after what is held and before what comes after it, however
        // large it is next to the buffer.
        BufferCase{"ABlockAsItIsAfterWhatIsHeld",
                   4,
                   {print("ab"), block("0123456789"), print("c"), block("d"), kClose},
                   {},
                   0,
                   {"hand over ab", "hand over 0123456789", "hand over c", "hand over d", "close",
                    "close stream, written to"},
                   0},
        BufferCase{"NoBlockAfterAFailedHandOver",
                   4,
                   {print("ab"), block("0123456789"), block("x"), kClose},
                   {EPIPE},
                   0,
                   {"hand over ab", "close", "close stream, written to"},
                   EPIPE},
        BufferCase{"NoBlockAfterTheClose",
                   4,
                   {block(""), kClose, block("late text"), kFlush},
                   {},
                   0,
                   {"close", "close stream, never written to", "flush"},
                   0},
        BufferCase{"ClosedOnceAndItsFailureKept",
                   4,
                   {kClose, kClose},
                   {},
                   EIO,
                   {"close", "close stream, never written to", "close"},
                   EIO}),
    [](const auto& param) { return std::string(param.param.name); });

// A failed hand-over shows at once, not only when the stream is closed.
TEST(BufferedOutputFailureTest, ShowsFromTheFailedHandOverOn) {
  std::array<char, 4> storage{};
  std::vector<std::string> log;
  LoggedStream output(storage, {EIO}, 0, log);
  // Four bytes exactly fill the buffer, and a full buffer waits for the next byte or a flush, so
  // the EIO has not been met yet.
  output.printText("0123");
  EXPECT_EQ(output.failure(), 0);
  output.flush();
  EXPECT_EQ(output.failure(), EIO);
}

}  // namespace
}  // namespace tolbrix::platform
