#include "platform/file_name_win32.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace tolbrix::platform {
namespace {

namespace fs = std::filesystem;

// 260 characters: a full path at MAX_PATH, one beyond what the plain form reaches.
const std::string kLongTail = std::string(120, 'd') + "/" + std::string(139, 'e');

std::wstring wideOf(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

struct NameCase {
  const char* name;
  std::string given;
  std::wstring (*expected)();
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class SystemFileNameTest : public ::testing::TestWithParam<NameCase> {};

// Wine opens a long path in the plain form too, so only the name shows what Windows would get.
TEST_P(SystemFileNameTest, IsWhatTheWideCallsReach) {
  int error = 0;
  const wchar_t* name = systemFileName(GetParam().given, error);
  ASSERT_NE(name, nullptr) << error;
  EXPECT_EQ(std::wstring(name), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Names, SystemFileNameTest,
    ::testing::Values(
        NameCase{"Short", "dates.txt", [] { return std::wstring(L"dates.txt"); }},
        NameCase{"ShortNotAscii", "\xC4\x80\xED\xA0\x80.txt",
                 [] { return std::wstring{0x0100, 0xD800, L'.', L't', L'x', L't'}; }},
        NameCase{"LongRelative", kLongTail,
                 [] {
                   std::wstring tail = wideOf(kLongTail);
                   tail[120] = L'\\';
                   return L"\\\\?\\" + fs::current_path().wstring() + L"\\" + tail;
                 }},
        NameCase{"LongOnAShare", "//server/share/" + kLongTail,
                 [] {
                   std::wstring tail = wideOf(kLongTail);
                   tail[120] = L'\\';
                   return L"\\\\?\\UNC\\server\\share\\" + tail;
                 }},
        // A full path of 259 characters and its end fits in MAX_PATH; one more does not.
        NameCase{"AtTheLimit", "C:\\" + std::string(256, 'x'),
                 [] { return L"C:\\" + std::wstring(256, L'x'); }},
        NameCase{"OneBeyond", "C:\\" + std::string(257, 'x'),
                 [] { return L"\\\\?\\C:\\" + std::wstring(257, L'x'); }},
        // The system's own forms are taken as they are, / and all.
        NameCase{"LongFormGiven", "\\\\?\\C:\\" + kLongTail,
                 [] { return L"\\\\?\\C:\\" + wideOf(kLongTail); }},
        NameCase{"Device", "\\\\.\\NUL", [] { return std::wstring(L"\\\\.\\NUL"); }},
        // Too long for the plain form, yet no share: the system reaches it as it is.
        NameCase{"LongDeviceFormGiven", "\\\\.\\C:\\" + kLongTail,
                 [] { return L"\\\\.\\C:\\" + wideOf(kLongTail); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SystemFileNameRefusalTest, NamesNoFileForBytesThatAreNoWtf8) {
  int error = 0;
  EXPECT_EQ(systemFileName("\xC0\xAF", error), nullptr);
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace tolbrix::platform
