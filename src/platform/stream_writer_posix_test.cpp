#include "platform/stream_writer_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>
#include <string>

namespace tolbrix::platform {
namespace {

std::string readAll(int fd) {
  std::string bytes;
  std::array<char, 256> buffer{};
  for (ssize_t got = 0; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

// --- writeAll through a write that fails or falls short as a script says ---

// What one call of the scripted write does: take at most `take` bytes, or fail with `error`.
struct Step {
  ssize_t take;
  int error = 0;
};

std::deque<Step> script;
std::string delivered;

ssize_t scriptedWrite(int /*fd*/, const void* bytes, std::size_t count) {
  if (script.empty()) return -1;  // a test that loops past its script fails on errno 0
  const Step step = script.front();
  script.pop_front();
  if (step.error != 0) {
    errno = step.error;
    return -1;
  }
  const auto taken = std::min(static_cast<std::size_t>(step.take), count);
  delivered.append(static_cast<const char*>(bytes), taken);
  return static_cast<ssize_t>(taken);
}

struct WriteCase {
  const char* name;
  std::deque<Step> script;
  int result;
  std::string delivered;
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class WriteAllTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteAllTest, RetriesWhatCanBeRetriedAndReportsTheRest) {
  script = GetParam().script;
  delivered.clear();
  EXPECT_EQ(writeAll(1, "0123456789", &scriptedWrite), GetParam().result);
  EXPECT_EQ(delivered, GetParam().delivered);
  EXPECT_TRUE(script.empty()) << "stopped before the script's end";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteAllTest,
    ::testing::Values(WriteCase{"Whole", {{10}}, 0, "0123456789"},
                      WriteCase{"InterruptedThenWhole", {{0, EINTR}, {10}}, 0, "0123456789"},
                      WriteCase{"ShortWrites", {{3}, {0, EINTR}, {4}, {3}}, 0, "0123456789"},
                      WriteCase{"NothingTakenIsAnError", {{4}, {0}}, EIO, "0123"},
                      WriteCase{"InputOutputError", {{2}, {0, EIO}}, EIO, "01"},
                      WriteCase{"NoSpace", {{0, ENOSPC}}, ENOSPC, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The output on real descriptors ---

TEST(StreamWriterTest, WritesCarriageReturnLineFeedToAPipe) {
  std::array<int, 2> fds{};
  ASSERT_EQ(::pipe(fds.data()), 0);
  std::array<char, 8> buffer{};  // smaller than the text: it is written in several parts
  StreamWriter output(fds[1], buffer);
  output.printLine("");
  output.printText("A cold ");
  output.printLine("Tuesday");
  EXPECT_EQ(output.close(), 0);
  EXPECT_EQ(readAll(fds[0]), "\r\nA cold Tuesday\r\n");
  ::close(fds[0]);
}

TEST(StreamWriterTest, ReportsAClosedDescriptor) {
  const int fd = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::array<char, 64> buffer{};
  StreamWriter output(fd, buffer);
  output.printLine("x");
  EXPECT_EQ(output.close(), EBADF);
}

// As gnulib's close_stdout: a stream that was never open is no failure while nothing is written.
TEST(StreamWriterTest, AClosedDescriptorWithNothingWrittenIsNoFailure) {
  const int fd = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::array<char, 64> buffer{};
  StreamWriter output(fd, buffer);
  EXPECT_EQ(output.close(), 0);
}

}  // namespace
}  // namespace tolbrix::platform
