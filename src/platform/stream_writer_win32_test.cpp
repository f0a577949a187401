#include "platform/stream_writer_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <deque>
#include <string>
#include <string_view>

namespace tolbrix::platform {
namespace {

// What one call of the scripted WriteFile does: take at most `take` bytes, or fail with `error`.
struct Step {
  DWORD take;
  DWORD error = ERROR_SUCCESS;
};

std::deque<Step> script;
std::string delivered;
int callsPastTheScript = 0;

BOOL WINAPI scriptedWrite(HANDLE /*handle*/, LPCVOID bytes, DWORD count, LPDWORD written,
                          LPOVERLAPPED /*overlapped*/) {
  *written = 0;
  if (script.empty()) {
    // Counted: a failure alone would end a write that loops for ever with EIO, as it should end.
    ++callsPastTheScript;
    ::SetLastError(ERROR_GEN_FAILURE);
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
  callsPastTheScript = 0;
  EXPECT_EQ(writeAll(kSomeHandle, "0123456789", &scriptedWrite), GetParam().result);
  EXPECT_EQ(delivered, GetParam().delivered);
  EXPECT_TRUE(script.empty()) << "stopped before the script's end";
  EXPECT_EQ(callsPastTheScript, 0) << "went on writing after the script's end";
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

// A standard error that is a console, or not: what reached it through each call, in order.
struct FakeStream {
  bool isConsole = true;
  int modeQueries = 0;
  DWORD consoleError = ERROR_SUCCESS;  // every WriteConsoleW fails with it when set
  std::u16string shown;                // what the console shows, from either call
  std::string bytes;                   // what WriteFile was given
  bool wideCalls = false;
};

FakeStream stream;

BOOL WINAPI fakeGetMode(HANDLE /*handle*/, LPDWORD mode) {
  ++stream.modeQueries;
  *mode = ENABLE_PROCESSED_OUTPUT;
  return stream.isConsole ? TRUE : FALSE;
}

BOOL WINAPI fakeWriteFile(HANDLE /*handle*/, LPCVOID bytes, DWORD count, LPDWORD written,
                          LPOVERLAPPED /*overlapped*/) {
  const std::string_view text(static_cast<const char*>(bytes), count);
  stream.bytes += text;
  // A console shows the bytes of WriteFile in its code page: right for ASCII alone.
  for (const char c : text) stream.shown += static_cast<char16_t>(static_cast<unsigned char>(c));
  *written = count;
  return TRUE;
}

// Takes at most three units a call, so that the writer must write the rest again.
BOOL WINAPI fakeWriteConsole(HANDLE /*handle*/, const VOID* units, DWORD count, LPDWORD written,
                             LPVOID /*reserved*/) {
  stream.wideCalls = true;
  *written = 0;
  if (stream.consoleError != ERROR_SUCCESS) {
    ::SetLastError(stream.consoleError);
    return FALSE;
  }
  *written = std::min<DWORD>(count, 3);
  stream.shown.append(static_cast<const char16_t*>(units), *written);
  return TRUE;
}

const StreamCalls kFakeCalls{&fakeWriteFile, &fakeGetMode, &fakeWriteConsole};

// Writes `text` to a standard error held back in `size` bytes, and closes it.
int writeError(std::string_view text, std::size_t size) {
  std::array<char, 512> buffer{};
  StreamWriter errors(2, std::span(buffer.data(), size), kFakeCalls);
  errors.printText(text);
  return errors.close();
}

// A message naming "Z:\été 日本😀.txt", as the frame writes it.
constexpr std::string_view kMessage =
    "tolbrix: 'Z:\\\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\xf0\x9f\x98\x80.txt': No such file\n";
const std::u16string kShown =
    u"tolbrix: 'Z:\\\u00e9t\u00e9 \u65e5\u672c\U0001F600.txt': No such file\n";

class ConsoleTextTest : public ::testing::TestWithParam<std::size_t> {};

// However the buffer cuts the message, the console shows its characters, and never gets a byte
// beyond ASCII from WriteFile.
TEST_P(ConsoleTextTest, ShowsTheCharactersOfTheUtf8) {
  stream = {};
  EXPECT_EQ(writeError(kMessage, GetParam()), 0);
  EXPECT_EQ(stream.shown, kShown);
  for (const char c : stream.bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(stream.modeQueries, 1);
}

INSTANTIATE_TEST_SUITE_P(Buffers, ConsoleTextTest, ::testing::Values(512, 1, 2, 3, 5, 13),
                         [](const auto& param) { return "Of" + std::to_string(param.param); });

TEST(ConsoleTextTest, AFileOrAPipeGetsTheBytes) {
  stream = {};
  stream.isConsole = false;
  EXPECT_EQ(writeError(kMessage, 5), 0);
  EXPECT_EQ(stream.bytes, kMessage);
  EXPECT_FALSE(stream.wideCalls);
}

// Most messages are ASCII: they cost no question to the handle.
TEST(ConsoleTextTest, AsciiAloneNeverAsksForTheConsole) {
  stream = {};
  EXPECT_EQ(writeError("tolbrix: dates.txt: No such file or directory\n", 512), 0);
  EXPECT_EQ(stream.modeQueries, 0);
  EXPECT_FALSE(stream.wideCalls);
}

TEST(ConsoleTextTest, ACharacterTheTextEndsInsideIsTheReplacementCharacter) {
  stream = {};
  EXPECT_EQ(writeError("a\xe2\x82", 2), 0);
  EXPECT_EQ(stream.shown, u"a\uFFFD");
}

TEST(ConsoleTextTest, AFailedConsoleWriteIsNamedAsLinuxNamesIt) {
  stream = {};
  stream.consoleError = ERROR_INVALID_HANDLE;
  EXPECT_EQ(writeError(kMessage, 512), EBADF);
}

}  // namespace
}  // namespace tolbrix::platform
