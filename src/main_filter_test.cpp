// The real binary as a line filter (-f FILE) and its other options: every record is what the
// single run writes for that line, and the errors end as a Unix tool's do. On Linux and, under
// Wine, on Windows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This platform's lines of the help, as CMake chooses.
#include TOLBRIX_EXPECTED_HELP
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

ProcessResult filter(const std::vector<std::string>& arguments, const std::string& input = "") {
  const ScratchFile in(input);
  RunOptions options;
  options.inputFile = in.path();
  return runBinary(binaryUnderTest(), arguments, options);
}

// What the single run writes for `line` as its one argument, without the empty lines and the
// line ends: the record the filter must write for that line.
std::string singleRunRecord(const std::string& line) {
  RunOptions options;
  options.ownSession = true;  // no bell, no key prompt
  const std::string out = runBinary(binaryUnderTest(), {line}, options).out;
  std::string record;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = std::min(out.find("\r\n", at), out.size());
    if (end > at) record += out.substr(at, end - at);
    at = end + 2;
  }
  return record;
}

// The lines of the single-run tests: dates, bad dates, every fatal address, the reader's odd cases.
const std::vector<std::string> kLines{
    "12/25/1990", "1e1/5/1990",  "1 2/5/1990", "",           "13/01/1990", "1-1--32768",
    "1/1/32768",  "99999/1/90",  "%1/25/1990", "12/%5/1990", "1/-0012/-9", "12/25/1.5%",
    "04/04/2024", "03/01/2024",  "02/29/2000", "&HC/5/1990", "1/1/&HFFFF", "12/25/abcd",
    "\t12/25/90", "12/25/1990 ", "  1/5/90 x", "12-25-1990", "1/5/90",     "12/25-1990"};

TEST(FilterTest, AnswersEveryLineAsTheSingleRunDoes) {
  std::string input;
  std::string expected;
  for (const std::string& line : kLines) {
    input += line + "\n";
    expected += singleRunRecord(line) + "\n";
  }
  const ProcessResult run = filter({"-f", "-"}, input);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

const std::string kNotice = "Illegal date !.... specify MM/DD/YYYY";

struct FilterCase {
  const char* name;
  std::string input;
  std::string out;
  friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class FilterInputTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterInputTest, WritesOneRecordALine) {
  const ScratchFile file(GetParam().input);
  const ProcessResult run = runBinary(binaryUnderTest(), {"--file", file.path()});
  EXPECT_EQ(run.out, GetParam().out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FilterInputTest,
    ::testing::Values(
        FilterCase{"EmptyFile", "", ""},
        FilterCase{"NoFinalLineEnd", "12/25/1990\n13/1/1990", "A cold Tuesday\n" + kNotice + "\n"},
        FilterCase{"CarriageReturnLineFeed", "12/25/1990\r\n1/1/32768\r\n",
                   "A cold Tuesday\r\nOverflow in module TOLBRIX  at address 0001:002A\r\n"},
        FilterCase{"NulInALine", std::string("12/25/1990\0 tail\n", 16), "A cold Tuesday\n"},
        FilterCase{"LongLineThenAGoodOne", std::string(100000, '1') + "\n12/25/1990\n",
                   kNotice + "\nA cold Tuesday\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// A name beyond ASCII opens the file it names: never a look-alike that an ANSI code page folds it
// to (Ā to A), nor none (д to ?).
struct FileNameCase {
  const char* name;
  std::string letters;
  std::string lookAlike;
  friend void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }
};

class FileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameTest, OpensTheFileItNames) {
  const std::string stem = ScratchFile::uniqueName() + "_";
  const ScratchFile file("12/25/1990\n", stem + GetParam().letters + ".txt");
  const ScratchFile lookAlike("01/01/2000\n", stem + GetParam().lookAlike + ".txt");
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", file.path()});
  EXPECT_EQ(run.out, "A cold Tuesday\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest,
                         ::testing::Values(FileNameCase{"Macron", "Ā", "A"},
                                           FileNameCase{"Stroke", "ł", "l"},
                                           FileNameCase{"Cyrillic", "д", ""},
                                           FileNameCase{"Kanji", "日本", ""},
                                           FileNameCase{"BeyondThePlane", "😀", ""}),
                         [](const auto& param) { return std::string(param.param.name); });

// 300 characters from the current folder: beyond MAX_PATH on Windows, opened all the same.
TEST(FilterLongPathTest, OpensAPathOf300Characters) {
  const std::string top = ScratchFile::uniqueName();
  std::string name = top + "/" + std::string(100, 'd') + "/" + std::string(100, 'e') + "/";
  std::filesystem::create_directories(name);
  name += std::string(300 - name.size(), 'f');
  const ProcessResult run = [&] {
    const ScratchFile file("12/25/1990\n", name);
    return runBinary(binaryUnderTest(), {"-f", file.path()});
  }();
  std::error_code ignored;
  std::filesystem::remove_all(top, ignored);
  EXPECT_EQ(run.out, "A cold Tuesday\n");
  EXPECT_EQ(run.err, "");
}

TEST(FilterOptionTest, TheGregorianRuleCountsByTheWallCalendar) {
  const ProcessResult run = filter({"--gregorian", "--file=-"}, "12/23/2026\n");
  EXPECT_EQ(run.out, "A cold Wednesday\n");
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string err;  // what standard error starts with
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class FilterRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FilterRefusalTest, SaysWhyOnOneLineAndExitsTwo) {
  const ProcessResult run = runBinary(binaryUnderTest(), GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with(GetParam().err)) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, FilterRefusalTest,
    ::testing::Values(RefusalCase{"MissingFile",
                                  {"-f", "/nonexistent/dates"},
                                  "tolbrix: /nonexistent/dates: No such file or directory"},
                      RefusalCase{"Directory", {"-f", "/"}, "tolbrix: /: Is a directory"},
                      RefusalCase{"NoFile", {"-f"}, "tolbrix: -f, --file needs a FILE"},
                      // Quoted alike for a POSIX shell and for PowerShell; the names that
                      // differ are in the tests of each platform.
                      RefusalCase{"NameWithABlank",
                                  {"-f", "/nonexistent/a b"},
                                  "tolbrix: '/nonexistent/a b': No such file"},
                      RefusalCase{"SomethingAfterTheFile",
                                  {"-f", "-", "12/25/1990"},
                                  "tolbrix: nothing may follow FILE"}),
    [](const auto& param) { return std::string(param.param.name); });

// A file given as both input and output would be read back with its answers for ever. As cat,
// the filter refuses before reading when standard output is that very file and bytes are left
// to read; a file the shell has emptied, or a pipe in between, is no such case.
struct SameFileCase {
  const char* name;
  std::vector<std::string> arguments;  // FILE stands for the file
  bool fileIsInput;                    // standard input reads the file
  tolbrix::testing::StandardOutput output;
  int exitCode;
  std::string err;  // FILE stands for the file's name
  std::string fileAfter;
  bool outputIsAnotherFile = false;  // of the same folder, and so of the same file system
  friend void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kTwoDates = "12/25/1990\n13/01/1990\n";

std::string withFile(std::string text, const std::string& file) {
  if (const std::size_t at = text.find("FILE"); at != std::string::npos) text.replace(at, 4, file);
  return text;
}

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, RefusesOnlyAFileThatIsItsOwnOutput) {
  const ScratchFile file(kTwoDates);
  const ScratchFile another("");
  RunOptions options;
  options.output = GetParam().output;
  options.outputFile = GetParam().outputIsAnotherFile ? another.path() : file.path();
  if (GetParam().fileIsInput) options.inputFile = file.path();
  std::vector<std::string> arguments;
  for (const std::string& word : GetParam().arguments)
    arguments.push_back(withFile(word, file.path()));
  const ProcessResult run = runBinary(binaryUnderTest(), arguments, options);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_EQ(run.err, withFile(GetParam().err, file.path()));
  EXPECT_EQ(file.bytes(), GetParam().fileAfter);
}

using tolbrix::testing::StandardOutput;

INSTANTIATE_TEST_SUITE_P(
    Redirections, SameFileTest,
    ::testing::Values(SameFileCase{"Appended",
                                   {"-f", "FILE"},
                                   false,
                                   StandardOutput::appended,
                                   2,
                                   "tolbrix: FILE: input file is output file\n",
                                   kTwoDates},
                      SameFileCase{"ReadAndWritten",
                                   {"-f", "FILE"},
                                   false,
                                   StandardOutput::overwritten,
                                   2,
                                   "tolbrix: FILE: input file is output file\n",
                                   kTwoDates},
                      SameFileCase{"StandardInputAppended",
                                   {"-f", "-"},
                                   true,
                                   StandardOutput::appended,
                                   2,
                                   "tolbrix: -: input file is output file\n",
                                   kTwoDates},
                      SameFileCase{
                          "Emptied", {"-f", "FILE"}, false, StandardOutput::emptied, 0, "", ""},
                      SameFileCase{"AnotherFileAppended",
                                   {"-f", "FILE"},
                                   false,
                                   StandardOutput::appended,
                                   0,
                                   "",
                                   kTwoDates,
                                   true},
                      SameFileCase{"StandardInputAndAnotherFileReadAndWritten",
                                   {"-f", "-"},
                                   true,
                                   StandardOutput::overwritten,
                                   0,
                                   "",
                                   kTwoDates,
                                   true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FilterWriteErrorTest, AnOutputThatCannotBeWrittenEndsTheRunWith255) {
  const ScratchFile in("12/25/1990\n");
  RunOptions options;
  options.inputFile = in.path();
  options.output = tolbrix::testing::StandardOutput::devFull;
  const ProcessResult run = runBinary(binaryUnderTest(), {"-f", "-"}, options);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.err, "tolbrix: write error: No space left on device\n");
}

// Driven as a coprocess, each answer comes before the next line is written.
TEST(FilterStreamTest, AnswersEachLineBeforeTheNextArrives) {
  tolbrix::testing::Coprocess coprocess(binaryUnderTest(), {"-f", "-"});
  coprocess.write("12/25/1990\n");
  EXPECT_EQ(coprocess.readLine(5s), "A cold Tuesday\n");
  coprocess.write("13/01/1990\r\n");
  EXPECT_EQ(coprocess.readLine(5s), kNotice + "\r\n");
  coprocess.write("1/1/2024");
  EXPECT_EQ(coprocess.finish(), 0);
  EXPECT_EQ(coprocess.readLine(5s), "A cold Sunday\n");
}

// The help, word for word: a changed word is a change a reader sees, so it must be made here too.
// Its lines of the platform's own come from testing/<platform>/expected_help.h.
const std::string kHelp =
    "Usage: tolbrix [--gregorian] MM/DD/YYYY\n"
    "  or:  tolbrix [--gregorian] -f FILE\n"
    "Name the day of the week of a date, with a word or two for the season of its month.\n"
    "\n"
    "With a date, written MM/DD/YYYY or MM-DD-YYYY, write an empty line and one sentence such\n"
    "as \"A cold Tuesday\", each line ended by CR LF. A date that cannot be read gets two short\n"
    "tones and the notice \"Illegal date !.... specify MM/DD/YYYY\".\n"
    "\n"
    "  -f, --file=FILE  answer each line of FILE (- for standard input) with one line: the\n"
    "                   sentence, the notice, or the error report; no empty lines, no tones\n"
    "      --gregorian  count the days by the Gregorian calendar, in which every 400th year\n"
    "                   is a leap year, instead of the program's own, in which none is\n" +
    std::string(tolbrix::testing::kHelpOptionLine) +
    "      --version    output version information and exit\n"
    "\n"
    "Exit status: 0 after any date, also one that cannot be read; 2 when FILE cannot be read\n"
    "or the options are wrong; 255 when standard output cannot be written.\n"
    "\n" +
    tolbrix::testing::kDocumentationLine;

TEST(OtherOptionsTest, HelpIsTheUsageWordForWord) {
  const ProcessResult run = runBinary(binaryUnderTest(), {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kHelp);
  EXPECT_EQ(run.err, "");
}

// Every option the help names has its entry in the man page's OPTIONS.
TEST(OtherOptionsTest, EveryOptionOfTheHelpIsInTheManual) {
  std::ifstream file(TOLBRIX_MAN_PAGE);
  const std::string manual{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::size_t options = manual.find("\n.SH OPTIONS\n");
  ASSERT_NE(options, std::string::npos);
  const std::string section = manual.substr(options, manual.find("\n.SH ", options + 1) - options);
  for (const char* option :
       {"\\-f", "\\-\\-file", "\\-\\-gregorian", "\\-\\-help", "\\-\\-version"}) {
    EXPECT_NE(section.find(option), std::string::npos) << option;
  }
}

// The README.txt of the Windows zip, which the help names there, lists every option too.
TEST(OtherOptionsTest, EveryOptionIsInTheWindowsReadme) {
  std::ifstream file(TOLBRIX_WINDOWS_README);
  const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::size_t options = readme.find("\nOptions\n");
  ASSERT_NE(options, std::string::npos);
  const std::string section = readme.substr(options, readme.find("\n\n\n", options) - options);
  for (const char* option :
       {"/?, --help ", "--version ", "-f FILE, --file FILE, --file=FILE\n", "--gregorian "}) {
    EXPECT_NE(section.find(std::string("\n  ") + option), std::string::npos) << option;
  }
}

TEST(OtherOptionsTest, VersionIsOneLine) {
  const ProcessResult run = runBinary(binaryUnderTest(), {"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "tolbrix " TOLBRIX_VERSION "\n");
}

// Only an exact option is one: these stay date arguments, byte for byte as before.
class DashLedDateTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DashLedDateTest, IsReadAsTheDateArgument) {
  const ProcessResult run = runBinary(binaryUnderTest(), {GetParam()});
  EXPECT_EQ(run.out, "\r\n" + kNotice + "\r\n\r\n");
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, DashLedDateTest,
                         ::testing::Values("-1/1/1990", "-x", "--", "-F", "--files", "--helpx",
                                           "-fx", "--versions", "--gregorianx"),
                         [](const auto& param) {
                           std::string name = "dash";
                           for (const char c : param.param) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name + std::to_string(param.index);
                         });

}  // namespace
