// The real binary where Linux differs from Windows: a pipe whose reader has gone, a file the user
// may not read, a file that reaches itself through a pipe, /?, which is a date like any word,
// and file names in messages quoted for a POSIX shell in the user's locale.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/posix/sound_setup.h"
#include "testing/printable.h"
#include "testing/run_binary.h"
#include "testing/scratch_file.h"

namespace {

using namespace std::chrono_literals;
using tolbrix::testing::binaryUnderTest;
using tolbrix::testing::ProcessResult;
using tolbrix::testing::runBinary;
using tolbrix::testing::RunOptions;
using tolbrix::testing::ScratchFile;
using tolbrix::testing::ScratchFolder;

// As any Unix tool in a pipeline: SIGPIPE, no message.
TEST(BrokenPipeTest, AGoneReaderEndsTheRunBySigpipe) {
  RunOptions options;
  options.output = tolbrix::testing::StandardOutput::readerGone;
  options.patience = 5s;
  const ProcessResult outcome = runBinary(binaryUnderTest(), {"12/25/1990"}, options);
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(outcome.err, "");
}

// Root may read any file, so as root the run is made as nobody (65534), who may not, from a copy of
// the program that nobody may start wherever the build lies (a home folder is closed to others).
TEST(FilterRefusalTest, AFileWithoutPermissionIsRefused) {
  const ScratchFile file("12/25/1990\n");
  ::chmod(file.path().c_str(), 0);
  std::string program = binaryUnderTest();
  std::vector<std::string> arguments{"-f", file.path()};
  const ScratchFolder folder;
  if (::geteuid() == 0) {
    const std::string setpriv = "/usr/bin/setpriv";
    if (::access(setpriv.c_str(), X_OK) != 0) {
      if (std::getenv("CI") != nullptr) FAIL() << "setpriv is not installed";
      GTEST_SKIP() << "root may read any file, and setpriv is not installed (Debian: util-linux)";
    }
    const std::filesystem::path copy = folder.path() / "tolbrix";
    std::filesystem::copy_file(program, copy);
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(copy.c_str(), 0755);
    const std::vector<std::string> asNobody{"--reuid=65534", "--regid=65534", "--clear-groups",
                                            copy.string()};
    // Unless nobody can start the program at all, a refusal would say nothing of the file.
    std::vector<std::string> probe = asNobody;
    probe.emplace_back("--version");
    if (const ProcessResult start = runBinary(setpriv, probe); start.exitCode != 0) {
      if (std::getenv("CI") != nullptr) FAIL() << "nobody cannot start the program: " << start.err;
      GTEST_SKIP() << "root may read any file, and nobody (65534) cannot start the program here: "
                   << start.err;
    }
    arguments.insert(arguments.begin(), asNobody.begin(), asNobody.end());
    program = setpriv;
  }
  const ProcessResult run = runBinary(program, arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "tolbrix: " + file.path() + ": Permission denied\n");
}

// Longer than any path the system takes, so it is never asked.
TEST(FilterRefusalTest, ANameLongerThanAnyPathIsTooLong) {
  const std::string name(5000, 'a');
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", name});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "tolbrix: " + name + ": File name too long\n");
}

// A pipe in between is not refused. Its writer reads the whole file before it writes a byte: a
// plain `cat F |` may make its last read after the filter has appended, and read the answers back.
TEST(SameFileTest, AFileThroughAPipeIsNoOwnOutput) {
  const ScratchFile file("12/25/1990\n13/01/1990\n");
  const ProcessResult run = runBinary(
      "/bin/sh", {"-c", R"({ lines=$(cat "$1"); printf '%s\n' "$lines"; } | "$0" -f - >>"$1")",
                  binaryUnderTest(), file.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(file.bytes(),
            "12/25/1990\n13/01/1990\nA cold Tuesday\nIllegal date !.... specify MM/DD/YYYY\n");
}

TEST(HelpWordTest, SlashQuestionMarkIsABadDate) {
  const ProcessResult run = runBinary(binaryUnderTest(), {"/?"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n");
}

// The locale's variables for a run: every one named, so that the tests' own do not count.
std::vector<std::string> locale(const std::string& all, const std::string& characterTypes = "",
                                const std::string& lang = "") {
  return {"LC_ALL=" + all, "LC_CTYPE=" + characterTypes, "LANG=" + lang};
}

struct MessageNameCase {
  const char* label;
  std::vector<std::string> locale;
  std::string file;
  std::string shown;  // how the message names it
  friend void PrintTo(const MessageNameCase& c, std::ostream* os) { *os << c.label; }
};

class MessageNameTest : public ::testing::TestWithParam<MessageNameCase> {};

TEST_P(MessageNameTest, IsQuotedForTheShellInTheUsersCharacters) {
  RunOptions options;
  options.environment = GetParam().locale;
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", GetParam().file}, options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "tolbrix: " + GetParam().shown + ": No such file or directory\n")
      << tolbrix::testing::quoted(run.err);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MessageNameTest,
    ::testing::Values(
        MessageNameCase{"CLocaleEscape", locale("C"), "/nonexistent/bad\033[31mred",
                        "'/nonexistent/bad'$'\\033''[31mred'"},
        MessageNameCase{"CLocaleLineFeed", locale("C"), "/nonexistent/a\nb",
                        "'/nonexistent/a'$'\\n''b'"},
        MessageNameCase{"CLocaleAccents", locale("C"), "/nonexistent/\xc3\xa9t\xc3\xa9.txt",
                        "'/nonexistent/'$'\\303\\251''t'$'\\303\\251''.txt'"},
        MessageNameCase{"NoLocaleSet", locale(""), "/nonexistent/\xc3\xa9t\xc3\xa9.txt",
                        "'/nonexistent/'$'\\303\\251''t'$'\\303\\251''.txt'"},
        MessageNameCase{"Utf8Accents", locale("C.UTF-8"), "/nonexistent/\xc3\xa9t\xc3\xa9.txt",
                        "/nonexistent/\xc3\xa9t\xc3\xa9.txt"},
        MessageNameCase{"Utf8FromLang", locale("", "", "C.UTF-8"),
                        "/nonexistent/\xc3\xa9t\xc3\xa9.txt", "/nonexistent/\xc3\xa9t\xc3\xa9.txt"},
        MessageNameCase{"Utf8FromCharacterTypes", locale("", "C.UTF-8", "C"),
                        "/nonexistent/\xc3\xa9t\xc3\xa9.txt", "/nonexistent/\xc3\xa9t\xc3\xa9.txt"},
        MessageNameCase{"CLocaleOverLang", locale("C", "", "C.UTF-8"),
                        "/nonexistent/\xc3\xa9t\xc3\xa9.txt",
                        "'/nonexistent/'$'\\303\\251''t'$'\\303\\251''.txt'"},
        MessageNameCase{"LocaleNotInstalled", locale("xx_XX.UTF-8"),
                        "/nonexistent/\xc3\xa9t\xc3\xa9.txt",
                        "'/nonexistent/'$'\\303\\251''t'$'\\303\\251''.txt'"},
        MessageNameCase{"Utf8BytesThatAreNot", locale("C.UTF-8"), "/nonexistent/\xe9t\xe9.txt",
                        "'/nonexistent/'$'\\351''t'$'\\351''.txt'"},
        MessageNameCase{"Utf8Escape", locale("C.UTF-8"), "/nonexistent/\xc3\xa9\033[31m",
                        "'/nonexistent/\xc3\xa9'$'\\033''[31m'"},
        MessageNameCase{"Utf8LineSeparator", locale("C.UTF-8"),
                        "/nonexistent/a\xe2\x80\xa8"
                        "b",
                        "'/nonexistent/a'$'\\342\\200\\250''b'"},
        MessageNameCase{"Utf8SingleQuote", locale("C.UTF-8"), "/nonexistent/\xc3\xa9t\xc3\xa9's",
                        "\"/nonexistent/\xc3\xa9t\xc3\xa9's\""},
        MessageNameCase{"Utf8RightToLeftOverride", locale("C.UTF-8"),
                        // The override is what this case is about, written as escapes.
                        // NOLINTNEXTLINE(misc-misleading-bidirectional)
                        "/nonexistent/abc\xe2\x80\xaetxt.exe",
                        "'/nonexistent/abc'$'\\342\\200\\256''txt.exe'"},
        MessageNameCase{"Utf8NoBreakSpace", locale("C.UTF-8"),
                        "/nonexistent/\xc3\xa9t\xc3\xa9\xc2\xa0.txt",
                        "'/nonexistent/\xc3\xa9t\xc3\xa9'$'\\302\\240''.txt'"},
        MessageNameCase{"BracesThatExpand", locale("C"), "/nonexistent/{a,b}",
                        "'/nonexistent/{a,b}'"},
        // coreutils 9.1 writes '\001'\'''$'\002', which bash reads as a backslash and digits.
        MessageNameCase{"ReadsBackInBash", locale("C.UTF-8"), "\x01'\x02",
                        "''$'\\001'\\'''$'\\002'"}),
    [](const auto& param) { return std::string(param.param.label); });

// A name the filter opens and then cannot read: the same words.
TEST(MessageNameTest, AFolderThatCannotBeReadIsNamedInTheUsersCharacters) {
  const ScratchFolder folder;
  const std::string name = (folder.path() / "\xc3\xa9t\xc3\xa9").string();
  std::filesystem::create_directory(name);
  RunOptions options;
  options.environment = locale("C.UTF-8");
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", name}, options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "tolbrix: " + name + ": Is a directory\n");
}

struct LocaleReadCase {
  const char* label;
  std::vector<std::string> arguments;
  bool readsLocale;
  friend void PrintTo(const LocaleReadCase& c, std::ostream* os) { *os << c.label; }
};

class LocaleReadTest : public ::testing::TestWithParam<LocaleReadCase> {};

// The user's locale is read only for a message that names a file: a date does not pay for it.
TEST_P(LocaleReadTest, OnlyAMessageNamingAFileReadsTheLocale) {
  const std::string strace = "/usr/bin/strace";
  if (::access(strace.c_str(), X_OK) != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "strace is not installed";
    GTEST_SKIP() << "strace is not installed (Debian: strace)";
  }
  const ScratchFolder folder;
  const std::string log = (folder.path() / "opened").string();
  const std::string dates = (folder.path() / "dates").string();
  std::ofstream(dates) << "12/25/1990\n";
  std::vector<std::string> command{
      "-f", "-qq", "-e", "trace=open,openat", "-o", log, binaryUnderTest()};
  for (const std::string& word : GetParam().arguments) {
    command.push_back(word == "DATES" ? dates : word);
  }
  RunOptions options;
  options.environment = locale("C.UTF-8");
  options.ownSession = true;
  const ProcessResult run = runBinary(strace, command, options);
  ASSERT_EQ(run.signal, 0) << run.err;
  std::ifstream in(log);
  const std::string opened{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(opened.find("/usr/lib/locale/") != std::string::npos, GetParam().readsLocale) << opened;
}

INSTANTIATE_TEST_SUITE_P(Runs, LocaleReadTest,
                         ::testing::Values(LocaleReadCase{"GoodDate", {"12/25/1990"}, false},
                                           LocaleReadCase{"FatalReport", {"1/1/32768"}, false},
                                           LocaleReadCase{"Filter", {"-f", "DATES"}, false},
                                           LocaleReadCase{"Help", {"--help"}, false},
                                           LocaleReadCase{
                                               "MissingFile", {"-f", "/nonexistent/dates"}, true}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
