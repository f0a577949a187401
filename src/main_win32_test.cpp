// The real binary where Windows differs from Linux: with no SIGPIPE, a pipe whose reader has gone
// is a write error as any other; /? asks for the help, as at any cmd tool; file names in
// messages are written for PowerShell.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "testing/run_binary.h"
#include "testing/scratch_file.h"

namespace {

using namespace std::chrono_literals;
using tolbrix::testing::binaryUnderTest;
using tolbrix::testing::ProcessResult;
using tolbrix::testing::runBinary;
using tolbrix::testing::RunOptions;

TEST(BrokenPipeTest, AGoneReaderIsAWriteError) {
  RunOptions options;
  options.output = tolbrix::testing::StandardOutput::readerGone;
  options.patience = 5s;
  const ProcessResult outcome =
      tolbrix::testing::runBinary(binaryUnderTest(), {"12/25/1990"}, options);
  EXPECT_EQ(outcome.exitCode, 255);
  EXPECT_EQ(outcome.err, "tolbrix: write error: Broken pipe\n");
}

TEST(HelpWordTest, SlashQuestionMarkIsTheHelp) {
  const ProcessResult help = tolbrix::testing::runBinary(binaryUnderTest(), {"--help"});
  const ProcessResult asked = tolbrix::testing::runBinary(binaryUnderTest(), {"/?"});
  EXPECT_EQ(asked.exitCode, 0);
  EXPECT_EQ(asked.out, help.out);
  EXPECT_EQ(asked.err, "");
}

// A file that cannot be read is refused as Linux refuses it. Access is denied to a file of Linux's
// that nobody may read (mode 0200, root included), which Wine's Z: drive reaches; a file the test
// holds open without sharing it is a sharing violation, on Windows as under Wine.
struct UnreadableCase {
  const char* name;
  const char* path;  // nullptr: a file of the test's own, held without sharing
  friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableFileTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsRefusedAsPermissionDenied) {
  const tolbrix::testing::ScratchFile own("12/25/1990\n");
  const std::string path = GetParam().path != nullptr ? GetParam().path : own.path();
  if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << path << " is Linux's, seen only under Wine";
  }
  const HANDLE held = ::CreateFileA(own.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", path});
  ::CloseHandle(held);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "tolbrix: " + path + ": Permission denied\n");
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
                         ::testing::Values(UnreadableCase{"AccessDenied",
                                                          "Z:\\proc\\sys\\vm\\drop_caches"},
                                           UnreadableCase{"HeldWithoutSharing", nullptr}),
                         [](const auto& param) { return std::string(param.param.name); });

// Wine takes a DLL of the system from its own, never from the program's folder, unless its
// settings for that program say otherwise; Windows needs no such setting. Removed at the end.
class NativeWinmmFor {
 public:
  explicit NativeWinmmFor(const std::wstring& program)
      : key_(L"Software\\Wine\\AppDefaults\\" + program) {
    HKEY overrides = nullptr;
    const std::wstring path = key_ + L"\\DllOverrides";
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &overrides, nullptr) != ERROR_SUCCESS) {
      return;
    }
    constexpr std::wstring_view kNative = L"native";
    ::RegSetValueExW(overrides, L"winmm", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNative.data()),
                     static_cast<DWORD>((kNative.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(overrides);
  }
  ~NativeWinmmFor() { ::RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
  NativeWinmmFor(const NativeWinmmFor&) = delete;
  NativeWinmmFor& operator=(const NativeWinmmFor&) = delete;

 private:
  std::wstring key_;
};

// A sound driver that hangs in waveOutOpen, loaded by a copy of the program from its own folder:
// the run writes its notice, exits as on Linux, and ends soon after the tones' time, leaving the
// stuck sound thread behind.
TEST(StuckSoundTest, NeitherChangesTheExitStatusNorHoldsTheRun) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::absolute(tolbrix::testing::ScratchFile::uniqueName());
  fs::create_directory(folder);
  const fs::path program = folder / "tolbrix-stuck-sound.exe";
  fs::copy_file(binaryUnderTest(), program);
  fs::copy_file(TOLBRIX_STUCK_WINMM, folder / "winmm.dll");
  ProcessResult run;
  {
    const NativeWinmmFor setting(program.filename().wstring());
    RunOptions options;
    options.patience = 20s;
    run = runBinary(program.string(), {"13/01/1990"}, options);
  }
  const bool called = fs::exists(folder / "waveOutOpen.called");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  ASSERT_TRUE(called) << "the stand-in winmm.dll was not the one called";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n");
  EXPECT_EQ(run.err, "");
  // As on Linux: about 0.8 s in all; 2 s leaves room for a loaded machine, far from the patience.
  EXPECT_LT(run.elapsed, 2s);
}

struct MessageNameCase {
  const char* label;
  std::string file;
  std::string shown;  // how the message names it
  friend void PrintTo(const MessageNameCase& c, std::ostream* os) { *os << c.label; }
};

class MessageNameTest : public ::testing::TestWithParam<MessageNameCase> {};

// A name as a Windows user writes it, quoted only where PowerShell needs it to read it back;
// standard error is a pipe here, so its bytes are the UTF-8 of the message.
TEST_P(MessageNameTest, IsWrittenAsPowerShellReadsItBack) {
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", GetParam().file});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.starts_with("tolbrix: " + GetParam().shown + ": ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
}

// The runner starts the program with CreateProcessW, so a name reaches it as its characters.
INSTANTIATE_TEST_SUITE_P(
    Names, MessageNameTest,
    ::testing::Values(
        MessageNameCase{"DrivePath", "Z:\\nonexistent\\dates.txt", "Z:\\nonexistent\\dates.txt"},
        MessageNameCase{"SharePath", "\\\\nonexistent\\share\\dates.txt",
                        "\\\\nonexistent\\share\\dates.txt"},
        MessageNameCase{"Blank", "Z:\\nonexistent\\my dates.txt",
                        "'Z:\\nonexistent\\my dates.txt'"},
        MessageNameCase{"SingleQuote", "Z:\\nonexistent\\it's.txt", "'Z:\\nonexistent\\it''s.txt'"},
        MessageNameCase{"Dollar", "Z:\\nonexistent\\$x.txt", "'Z:\\nonexistent\\$x.txt'"},
        MessageNameCase{"Escape", "Z:\\nonexistent\\bad\033[31mred",
                        "\"Z:\\nonexistent\\bad$([char]0x1B)[31mred\""},
        MessageNameCase{"Tab", "Z:\\nonexistent\\a\tb", "\"Z:\\nonexistent\\a`tb\""},
        MessageNameCase{"LineFeed", "Z:\\nonexistent\\a\nb", "\"Z:\\nonexistent\\a`nb\""},
        MessageNameCase{"ControlsAndSingleQuote", "\x01'\x02", "\"$([char]0x01)'$([char]0x02)\""},
        MessageNameCase{"Accents", "\xc3\xa9-missing.txt", "\xc3\xa9-missing.txt"},
        MessageNameCase{"BeyondTheAnsiCodePage",
                        "Z:\\x\\\xe6\x97\xa5\xe6\x9c\xac\\\xf0\x9f\x98\x80.txt",
                        "Z:\\x\\\xe6\x97\xa5\xe6\x9c\xac\\\xf0\x9f\x98\x80.txt"},
        MessageNameCase{"NoBreakSpace",
                        "a\xc2\xa0"
                        "b.txt",
                        "\"a$([char]0xA0)b.txt\""},
        MessageNameCase{"TypographicQuote", "it\xe2\x80\x99s.txt",
                        "'it\xe2\x80\x99\xe2\x80\x99s.txt'"},
        MessageNameCase{
            "TagCharacters", "report\xf3\xa0\x81\x85\xf3\xa0\x81\x96.txt",
            "\"report$([char]0xDB40)$([char]0xDC45)$([char]0xDB40)$([char]0xDC56).txt\""},
        MessageNameCase{"DashFirst", "-dates.txt", "'-dates.txt'"}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
