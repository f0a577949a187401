/*
 * Tests how a command line is read and then how it is run. One group calls readCommandLine and
 * compares fields of the Invocation; the other calls runCommandLine on fakes and compares the exit
 * code, the bytes on output and errors, or how often the shown form of names was asked for. The
 * fakes must be set up before the run, since what they are told decides what the run meets. The
 * two Conventions at the top let both platforms' habits be tested on whichever machine builds the
 * tests.
 */
#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testing/fake_input.h"
#include "testing/fake_system.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using Action = Invocation::Action;
using report::LeapRule;

// The same word can mean different things under the two: the tables below expect "/?" to be a date
// argument with kUnix and a request for help with kCmd.
const Conventions kUnix{"", "man tolbrix"};
const Conventions kCmd{"/?", "README.txt"};

// One row: the words, then what reading them must give. The defaults describe a plain report, so a
// row stops at the last field that differs; the fields are filled by position, and a new one
// belongs at the end.
struct CommandLineCase {
  std::vector<const char*> words;
  Action action;
  LeapRule rule = LeapRule::own;
  std::string file = {};
  std::vector<std::string> dateWords = {};
  // GoogleTest finds this by argument-dependent lookup and uses it to describe the row in a
  // failure; without it the struct would be shown as raw bytes.
  friend void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << "words";
    for (const char* word : c.words) *os << " " << testing::quoted(word);
  }
};

class ReadCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadCommandLineTest, TakesOnlyAnExactFirstWordForAnOption) {
  const CommandLineCase& c = GetParam();
  // The Invocation holds views, not copies. They stay valid here because the row from GetParam
  // outlives the test body.
  const Invocation invocation = readCommandLine(c.words, kUnix);
  EXPECT_EQ(invocation.action, c.action);
  EXPECT_EQ(invocation.rule, c.rule);
  EXPECT_EQ(invocation.file, c.file);
  // The words are char pointers, so they are turned into strings first: comparing the pointers
  // would compare addresses, not text.
  EXPECT_EQ(std::vector<std::string>(invocation.dateWords.begin(), invocation.dateWords.end()),
            c.dateWords);
  // Pins that a problem is given exactly when the action is usageError, and leaves its wording
  // free.
  EXPECT_EQ(invocation.problem.empty(), c.action != Action::usageError);
}

// --gregorian is the one option here that lets another follow: it is taken off and the rest is
// read on, so "--gregorian -f -" filters with the gregorian rule and "--gregorian" alone is a
// report with no date words. Once a date comes first, as in "12/25/1990 -f x", the three words
// stay together as date words. The file option needs exactly one file: none, an empty one after
// "--file=", or a further word is a usage error.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ReadCommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, Action::report},
        CommandLineCase{{"12/25/1990"}, Action::report, LeapRule::own, "", {"12/25/1990"}},
        CommandLineCase{{"1", "2/5/1990"}, Action::report, LeapRule::own, "", {"1", "2/5/1990"}},
        // Dash-led words that are no option stay the date argument.
        CommandLineCase{{"-1/1/1990"}, Action::report, LeapRule::own, "", {"-1/1/1990"}},
        CommandLineCase{{"-x"}, Action::report, LeapRule::own, "", {"-x"}},
        CommandLineCase{{"--"}, Action::report, LeapRule::own, "", {"--"}},
        CommandLineCase{{"-F", "x"}, Action::report, LeapRule::own, "", {"-F", "x"}},
        // An option's name with more after it is no option.
        CommandLineCase{{"--helpx"}, Action::report, LeapRule::own, "", {"--helpx"}},
        CommandLineCase{{"--versions"}, Action::report, LeapRule::own, "", {"--versions"}},
        CommandLineCase{{"--gregorianx", "1/1/1990"},
                        Action::report,
                        LeapRule::own,
                        "",
                        {"--gregorianx", "1/1/1990"}},
        CommandLineCase{{"-fx"}, Action::report, LeapRule::own, "", {"-fx"}},
        CommandLineCase{{"--filex"}, Action::report, LeapRule::own, "", {"--filex"}},
        CommandLineCase{{"12/25/1990", "-f", "x"},
                        Action::report,
                        LeapRule::own,
                        "",
                        {"12/25/1990", "-f", "x"}},
        CommandLineCase{{"--help"}, Action::help}, CommandLineCase{{"--version"}, Action::version},
        CommandLineCase{
            {"--gregorian", "12/23/2026"}, Action::report, LeapRule::gregorian, "", {"12/23/2026"}},
        CommandLineCase{{"--gregorian"}, Action::report, LeapRule::gregorian},
        CommandLineCase{{"-f", "dates.txt"}, Action::filter, LeapRule::own, "dates.txt"},
        CommandLineCase{{"--file", "-"}, Action::filter, LeapRule::own, "-"},
        CommandLineCase{{"--file=dates.txt"}, Action::filter, LeapRule::own, "dates.txt"},
        CommandLineCase{{"--gregorian", "-f", "-"}, Action::filter, LeapRule::gregorian, "-"},
        CommandLineCase{{"-f"}, Action::usageError},
        CommandLineCase{{"--file"}, Action::usageError},
        CommandLineCase{{"--file="}, Action::usageError},
        CommandLineCase{{"-f", "a", "b"}, Action::usageError},
        CommandLineCase{{"--file=a", "b"}, Action::usageError}));

// The options that only write: a standard output that cannot take their text fails the run.
class OptionWriteErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OptionWriteErrorTest, SaysSoAndExits255) {
  testing::FakeSystem run(false, false);
  // Must come before the run: the error set here is the one that endAfterWrites turns into the
  // message and exit code 255 expected below.
  run.output.failWith(ENOSPC);
  // An opener given an errno answers with that error. Neither option names a file, so the ENOENT
  // must not show up in the message.
  testing::FakeInputs inputs(ENOENT);
  const std::vector<const char*> words{GetParam()};
  EXPECT_EQ(runCommandLine(words, run.system, inputs, kUnix), ExitCode::lowerLayerFailure);
  EXPECT_EQ(run.errors.bytes(), "tolbrix: write error: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Options, OptionWriteErrorTest, ::testing::Values("--help", "--version"));

// The platform's help word is the help only where the platform has one, and only exactly.
struct HelpWordCase {
  // A pointer, so that rows can share the two constants above, which outlive the tests.
  const Conventions* conventions;
  std::vector<const char*> words;
  Action action;
  friend void PrintTo(const HelpWordCase& c, std::ostream* os) {
    *os << "help word " << testing::quoted(c.conventions->helpWord) << ", words";
    for (const char* word : c.words) *os << " " << testing::quoted(word);
  }
};

class HelpWordTest : public ::testing::TestWithParam<HelpWordCase> {};

TEST_P(HelpWordTest, AsksForTheHelpOnlyAsItself) {
  // Compares the action alone; what becomes of the remaining words is the concern of the table
  // further up.
  EXPECT_EQ(readCommandLine(GetParam().words, *GetParam().conventions).action, GetParam().action);
}

// Words after the help word do not matter, so "/? 1/1/1990" is still help. Behind --gregorian the
// help word is no longer the first word and is left as a date word, hence the report.
INSTANTIATE_TEST_SUITE_P(Words, HelpWordTest,
                         ::testing::Values(HelpWordCase{&kCmd, {"/?"}, Action::help},
                                           HelpWordCase{&kCmd, {"/?", "1/1/1990"}, Action::help},
                                           HelpWordCase{&kCmd, {"--help"}, Action::help},
                                           HelpWordCase{&kCmd, {"/?x"}, Action::report},
                                           HelpWordCase{&kCmd, {"/"}, Action::report},
                                           HelpWordCase{
                                               &kCmd, {"--gregorian", "/?"}, Action::report},
                                           HelpWordCase{&kUnix, {"/?"}, Action::report},
                                           HelpWordCase{&kUnix, {""}, Action::report}));

TEST(HelpTest, NamesThePlatformsHelpWordAndDocumentation) {
  testing::FakeSystem run(false, false);
  testing::FakeInputs inputs(ENOENT);
  const std::vector<const char*> words{"--help"};
  EXPECT_EQ(runCommandLine(words, run.system, inputs, kCmd), ExitCode::success);
  const std::string& help = run.output.bytes();
  // The line ends on both sides of the text pin the whole line, so the platform's help word must
  // stand before --help, in the same column.
  EXPECT_NE(help.find("\n  /?, --help       display this help and exit\n"), std::string::npos)
      << help;
  // Documentation must be the last line of the help, which find would not show.
  EXPECT_TRUE(help.ends_with("\nFull documentation: README.txt\n")) << help;
}

// An input that answers one line, and whether it is standard output's file as it is told.
struct OwnOutputCase {
  const char* name;
  // What the fake input answers when the run asks whether it is standard output's own file.
  OwnOutput answer;
  ExitCode code;
  std::string out;
  std::string err;
  friend void PrintTo(const OwnOutputCase& c, std::ostream* os) { *os << c.name; }
};

class OwnOutputTest : public ::testing::TestWithParam<OwnOutputCase> {};

// Refused only when the system showed it is the same file; read on when it cannot tell, but
// with a notice, never silently.
TEST_P(OwnOutputTest, RefusesOnlyWhatIsShownAndSaysWhatCannotBeTold) {
  testing::FakeSystem run(false, false);
  // The date is a good one, so that a report on output proves the line was read and an empty
  // output proves that it was not.
  testing::FakeInput input("12/25/1990\n");
  input.readsOwnOutputAs(GetParam().answer);
  testing::FakeInputs inputs(input);
  const std::vector<const char*> words{"-f", "F"};
  EXPECT_EQ(runCommandLine(words, run.system, inputs, kUnix), GetParam().code);
  // Output matters as much as the message: for the same file nothing may be written before the
  // refusal, since a filter reading its own output could feed itself.
  EXPECT_EQ(run.output.bytes(), GetParam().out);
  EXPECT_EQ(run.errors.bytes(), GetParam().err);
}

// The last row pairs success and a full report with a line on errors: the message there is a
// notice and does not change the exit code.
INSTANTIATE_TEST_SUITE_P(
    Answers, OwnOutputTest,
    ::testing::Values(
        OwnOutputCase{"Different", OwnOutput::no, ExitCode::success, "A cold Tuesday\n", ""},
        OwnOutputCase{"Same", OwnOutput::yes, ExitCode::unusable, "",
                      "tolbrix: F: input file is output file\n"},
        OwnOutputCase{"CannotTell", OwnOutput::cannotTell, ExitCode::success, "A cold Tuesday\n",
                      "tolbrix: F: cannot tell whether input file is output file\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// A file that opens, and then is the output's own or fails the first read.
enum class Trouble { cannotOpen, ownOutput, unreadable };

// One row: how names are shown, what goes wrong, and the exact line on errors. The label also
// serves as the test's name, so it must be unique and made of letters, digits or underscores.
struct NamedFileCase {
  const char* label;
  NameCharacters::Form form;
  Trouble trouble;
  const char* file;
  std::string err;
  friend void PrintTo(const NamedFileCase& c, std::ostream* os) { *os << c.label; }
};

class NamedFileTest : public ::testing::TestWithParam<NamedFileCase> {};

// Every message about the filter's file names it as the user's system shows names.
TEST_P(NamedFileTest, IsQuotedAsTheUsersSystemShowsNames) {
  testing::FakeSystem run(false, false);
  run.names.setForm(GetParam().form);
  // With no text before its end, this input fails on the first read. In the ownOutput rows that
  // error must stay unseen, because the refusal comes before reading starts.
  testing::FakeInput input("");
  input.failAtEnd(EISDIR);  // glibc and the web's C library word EISDIR alike, EIO not
  if (GetParam().trouble == Trouble::ownOutput) input.readsOwnOutputAs(OwnOutput::yes);
  // The opener is built from either an errno or an input, and which one is known only at run time;
  // the optional puts off construction until then.
  std::optional<testing::FakeInputs> opener;
  if (GetParam().trouble == Trouble::cannotOpen) {
    opener.emplace(ENOENT);
  } else {
    opener.emplace(input);
  }
  testing::FakeInputs& inputs = *opener;
  const std::vector<const char*> words{"-f", GetParam().file};
  EXPECT_EQ(runCommandLine(words, run.system, inputs, kUnix), ExitCode::unusable);
  EXPECT_EQ(run.errors.bytes(), GetParam().err);
  // One message names the file, so the form is asked for once. UnnamedFileTest holds the other
  // half of the rule, with zero.
  EXPECT_EQ(run.names.asked(), 1);
}

using Form = NameCharacters::Form;

// In the CLocale row the two bytes of the accented letter, C3 and A9, appear as octal 303 and 251
// inside $'...', and a shell joins the quoted pieces back into one word. The UTF-8 rows show the
// same bytes unchanged, without quotes. In the PowerShell row the name contains a blank and is
// quoted. When adding names, keep a character that is no hex digit after \xa9, or the escape would
// swallow it.
INSTANTIATE_TEST_SUITE_P(
    Forms, NamedFileTest,
    ::testing::Values(
        NamedFileCase{"CLocale", Form::shellBytes, Trouble::cannotOpen, "\xc3\xa9.txt",
                      "tolbrix: ''$'\\303\\251''.txt': No such file or directory\n"},
        NamedFileCase{"Utf8Locale", Form::shellUtf8, Trouble::cannotOpen, "\xc3\xa9.txt",
                      "tolbrix: \xc3\xa9.txt: No such file or directory\n"},
        NamedFileCase{"Utf8LocaleOwnOutput", Form::shellUtf8, Trouble::ownOutput, "\xc3\xa9.txt",
                      "tolbrix: \xc3\xa9.txt: input file is output file\n"},
        NamedFileCase{"Utf8LocaleUnreadable", Form::shellUtf8, Trouble::unreadable, "\xc3\xa9.txt",
                      "tolbrix: \xc3\xa9.txt: Is a directory\n"},
        NamedFileCase{"PowerShell", Form::powerShell, Trouble::cannotOpen, "Z:\\\xc3\xa9 x.txt",
                      "tolbrix: 'Z:\\\xc3\xa9 x.txt': No such file or directory\n"}),
    [](const auto& param) { return std::string(param.param.label); });

class UnnamedFileTest : public ::testing::TestWithParam<std::vector<const char*>> {};

// Finding out how the user's system shows names may read the locale: only a message that names
// a file may pay for that, never a date.
TEST_P(UnnamedFileTest, NeverAsksHowNamesAreShown) {
  testing::FakeSystem run(false, false);
  testing::FakeInputs inputs(ENOENT);
  // The exit code is dropped on purpose, as the rows do not end alike: "--help" succeeds, while
  // "-f" without its file is a usage error.
  runCommandLine(GetParam(), run.system, inputs, kUnix);
  EXPECT_EQ(run.names.asked(), 0);
}

// The "-f" row does produce a complaint, but one with no file to name, so even an error path must
// not ask.
INSTANTIATE_TEST_SUITE_P(Runs, UnnamedFileTest,
                         ::testing::Values(std::vector<const char*>{"12/25/1990"},
                                           std::vector<const char*>{"13/01/1990"},
                                           std::vector<const char*>{"1/1/32768"},
                                           std::vector<const char*>{"--help"},
                                           std::vector<const char*>{"--version"},
                                           std::vector<const char*>{"-f"}),
                         [](const auto& param) {
                           // GoogleTest wants unique names without punctuation, so other
                           // characters are dropped: "12/25/1990" becomes "words12251990". Two
                           // rows whose first words differ in punctuation alone would collide.
                           std::string name = "words";
                           for (const char c : std::string(param.param[0])) {
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace tolbrix::frame
