#include "platform/stream_writer_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <deque>
#include <string>

namespace tolbrix::platform {
namespace {

// What one call of the scripted WriteFile does: take at most `take` bytes, or fail with `error`.
struct Step {
  DWORD take;
  DWORD error = ERROR_SUCCESS;
};

std::deque<Step> script;
std::string delivered;

BOOL WINAPI scriptedWrite(HANDLE /*handle*/, LPCVOID bytes, DWORD count, LPDWORD written,
                          LPOVERLAPPED /*overlapped*/) {
  *written = 0;
  if (script.empty()) {
    ::SetLastError(ERROR_GEN_FAILURE);  // a test that loops past its script fails on EIO
    return FALSE;
  }
  const Step step = script.front();
  script.pop_front();
  if (step.error != ERROR_SUCCESS) {
    ::SetLastError(step.error);
    return FALSE;
  }
  *written = std::min(step.take, count);
  delivered.append(static_cast<const char*>(bytes), *written);
  return TRUE;
}

struct WriteCase {
  const char* name;
  std::deque<Step> script;
  int result;
  std::string delivered;
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class WriteAllTest : public ::testing::TestWithParam<WriteCase> {};

// Any handle will do: the scripted write never looks at it.
const HANDLE kSomeHandle = reinterpret_cast<HANDLE>(std::intptr_t{4});

TEST_P(WriteAllTest, WritesEverythingOrNamesTheFailureAsLinuxDoes) {
  script = GetParam().script;
  delivered.clear();
  EXPECT_EQ(writeAll(kSomeHandle, "0123456789", &scriptedWrite), GetParam().result);
  EXPECT_EQ(delivered, GetParam().delivered);
  EXPECT_TRUE(script.empty()) << "stopped before the script's end";
}

// No SIGPIPE on Windows: a pipe whose reader has gone, in each of the ways Windows says so, is
// EPIPE, "Broken pipe".
INSTANTIATE_TEST_SUITE_P(
    Writes, WriteAllTest,
    ::testing::Values(WriteCase{"Whole", {{10}}, 0, "0123456789"},
                      WriteCase{"ShortWrites", {{3}, {4}, {3}}, 0, "0123456789"},
                      WriteCase{"NothingTakenIsAnError", {{4}, {0}}, EIO, "0123"},
                      WriteCase{"DiskFull", {{0, ERROR_DISK_FULL}}, ENOSPC, ""},
                      WriteCase{"PipeClosing", {{2}, {0, ERROR_NO_DATA}}, EPIPE, "01"},
                      WriteCase{"PipeBroken", {{0, ERROR_BROKEN_PIPE}}, EPIPE, ""},
                      WriteCase{"PipeNotConnected", {{0, ERROR_PIPE_NOT_CONNECTED}}, EPIPE, ""},
                      WriteCase{"InvalidHandle", {{0, ERROR_INVALID_HANDLE}}, EBADF, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WriteAllTest, AMissingHandleIsAClosedStream) {
  EXPECT_EQ(writeAll(nullptr, "x", &scriptedWrite), EBADF);
  EXPECT_EQ(writeAll(INVALID_HANDLE_VALUE, "x", &scriptedWrite), EBADF);
}

// Through a real pipe, standing in for standard output: the bytes as written, CR LF included.
TEST(StreamWriterTest, WritesCarriageReturnLineFeedAsItIs) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_NE(::CreatePipe(&reader, &writer, nullptr, 0), 0);
  const HANDLE before = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, writer);
  std::array<char, 64> buffer{};
  {
    StreamWriter output(1, buffer);
    ::SetStdHandle(STD_OUTPUT_HANDLE, before);
    output.printLine("");
    output.printText("A cold ");
    output.printLine("Tuesday");
    EXPECT_EQ(output.close(), 0);
  }
  ::CloseHandle(writer);
  std::array<char, 64> got{};
  DWORD read = 0;
  ASSERT_NE(::ReadFile(reader, got.data(), got.size(), &read, nullptr), 0);
  EXPECT_EQ(std::string(got.data(), read), "\r\nA cold Tuesday\r\n");
  ::CloseHandle(reader);
}

}  // namespace
}  // namespace tolbrix::platform
