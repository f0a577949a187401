/*
 * Reads the command line's words into an Invocation and then carries it out. readCommandLine
 * decides the action without writing anything; runCommandLine dispatches on it to the help, the
 * version, a refusal, the line filter or, for a date, a RunFrame. Help and version end by closing
 * the output, whose result goes into the exit code. Wrong options and unusable input files end
 * through complain with ExitCode::unusable.
 */
#include "frame/command_line.h"

#include <cstring>

#include "frame/complaint.h"
#include "frame/line_filter.h"

namespace tolbrix::frame {
namespace {

constexpr std::string_view kFileOption = "--file=";

std::string_view wordAt(std::span<const char* const> words, std::size_t i) {
  return words[i];
}

// string_view::starts_with would do, but it is built on substr, which can throw, and the
// program links no exception runtime.
bool startsWith(std::string_view text, std::string_view prefix) {
  // The size test must come first: the view built after it takes prefix.size() bytes from `text`
  // without a check of its own.
  return text.size() >= prefix.size() && std::string_view(text.data(), prefix.size()) == prefix;
}

Invocation only(Invocation::Action action) {
  Invocation invocation;
  invocation.action = action;
  return invocation;
}

Invocation usageError(std::string_view problem) {
  Invocation invocation = only(Invocation::Action::usageError);
  invocation.problem = problem;
  return invocation;
}

// Reads the file option at index `at`, which the caller has already recognized. Both
// "--file=dates.txt" and "-f dates.txt" give the file "dates.txt"; `next` ends up behind whatever
// was consumed, so that leftover words can be refused.
Invocation readFileOption(std::span<const char* const> words, std::size_t at,
                          report::LeapRule rule) {
  const std::string_view option = wordAt(words, at);
  std::size_t next = at + 1;
  std::string_view file;
  if (startsWith(option, kFileOption)) {
    file = option;
    file.remove_prefix(kFileOption.size());
  } else if (next < words.size()) {
    // Taken whatever it looks like, so "-f -" passes on "-" and "-f --help" names a file called
    // "--help".
    file = wordAt(words, next++);
  }
  // Catches three forms at once: "-f" as the last word, "--file=" with nothing after it, and an
  // empty word given as FILE.
  if (file.empty()) return usageError("-f, --file needs a FILE");
  if (next < words.size()) return usageError("nothing may follow FILE");
  Invocation invocation = only(Invocation::Action::filter);
  invocation.rule = rule;
  invocation.file = file;
  return invocation;
}

// Closes the output before choosing the exit code, because a write error may come to light as late
// as the close.
ExitCode writeAndEnd(Output& out, std::string_view text, Output& errors) {
  out.printText(text);
  return endAfterWrites(out.close(), errors);
}

ExitCode refuse(std::string_view problem, Output& errors) {
  return complain(
      errors, ExitCode::unusable,
      {problem, "; usage: tolbrix [--gregorian] MM/DD/YYYY | tolbrix [--gregorian] -f FILE"});
}

// Opens the file, rules out reading the run's own output, and only then starts the filter. The
// name travels with system.names in `file`, so that every message about the input can show it.
ExitCode filter(const Invocation& invocation, RunSystem& system, InputOpener& inputs) {
  const NamedFile file{invocation.file, system.names};
  int error = 0;
  ByteInput* input = inputs.open(invocation.file, error);
  // A null input means the open failed and left its reason in `error`, which strerror puts into
  // words.
  if (input == nullptr) {
    return complain(system.errors, ExitCode::unusable, {std::strerror(error)}, file);
  }
  // As cat: answering a file into itself would read its own answers for ever. Where the system
  // cannot tell, the run goes on, but not silently.
  switch (input->readsOwnOutput()) {
    case OwnOutput::yes:
      return complain(system.errors, ExitCode::unusable, {"input file is output file"}, file);
    case OwnOutput::cannotTell:
      // Warns and goes on to the filter, unlike the certain case above, which ends the run before
      // a line is read.
      notify(system.errors, {"cannot tell whether input file is output file"}, file);
      break;
    case OwnOutput::no:
      break;
  }
  return runLineFilter(*input, file, invocation.rule, system.output, system.errors);
}

// The usage text of --help, around its own line, and the line of --version.
constexpr std::string_view kHelpStart =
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
    "                   is a leap year, instead of the program's own, in which none is\n";
// Kept apart from kHelpStart because writeHelp puts a varying prefix before it on the same line.
constexpr std::string_view kHelpOption = "--help       display this help and exit\n";
constexpr std::string_view kHelpEnd =
    "      --version    output version information and exit\n"
    "\n"
    "Exit status: 0 after any date, also one that cannot be read; 2 when FILE cannot be read\n"
    "or the options are wrong; 255 when standard output cannot be written.\n"
    "\n"
    "Full documentation: ";

ExitCode writeHelp(const Conventions& conventions, Output& out, Output& errors) {
  out.printText(kHelpStart);
  // The help word stands where a short option would.
  if (conventions.helpWord.empty()) {
    // Six blanks line "--help" up with the other long options, the width of a two-blank margin, a
    // two-character word and ", ".
    out.printText("      ");
  } else {
    out.printText("  ");
    out.printText(conventions.helpWord);
    out.printText(", ");
  }
  out.printText(kHelpOption);
  out.printText(kHelpEnd);
  out.printText(conventions.documentation);
  return writeAndEnd(out, "\n", errors);
}

// TOLBRIX_VERSION must be a string literal supplied by the build, since it is joined to its
// neighbours at compile time.
constexpr std::string_view kVersionText = "tolbrix " TOLBRIX_VERSION "\n";

}  // namespace

// Recognizes options by position: the first word, or the second after "--gregorian". Anything else
// is left in dateWords, so "--gregorian --help" is read as a date and an unknown option is not
// refused here. Words after a leading "--help" or "--version" are ignored.
Invocation readCommandLine(std::span<const char* const> words, const Conventions& conventions) {
  Invocation invocation;
  // Tested before the dash check because the convention's help word need not begin with a dash.
  if (!words.empty() && !conventions.helpWord.empty() && wordAt(words, 0) == conventions.helpWord) {
    return only(Invocation::Action::help);
  }
  // Every option begins with a dash; a date argument is then told apart without comparing texts.
  if (words.empty() || words[0][0] != '-') {
    // An empty first word lands here too, since its first character is the terminating NUL.
    invocation.dateWords = words;
    return invocation;
  }
  const std::string_view first = wordAt(words, 0);
  if (first == "--help") return only(Invocation::Action::help);
  if (first == "--version") return only(Invocation::Action::version);
  std::size_t at = 0;
  auto rule = report::LeapRule::own;
  if (first == "--gregorian") {
    rule = report::LeapRule::gregorian;
    at = 1;
  }
  // With "--gregorian" alone `at` equals the word count, so there is no option to look at and
  // dateWords becomes empty.
  if (at < words.size()) {
    const std::string_view option = wordAt(words, at);
    if (option == "-f" || option == "--file" || startsWith(option, kFileOption)) {
      return readFileOption(words, at, rule);
    }
  }
  invocation.rule = rule;
  invocation.dateWords = words.subspan(at);
  return invocation;
}

// Each action but the date report returns from within the switch, so a RunFrame is built just for
// a date.
ExitCode runCommandLine(std::span<const char* const> words, RunSystem& system, InputOpener& inputs,
                        const Conventions& conventions) {
  const Invocation invocation = readCommandLine(words, conventions);
  switch (invocation.action) {
    case Invocation::Action::help:
      return writeHelp(conventions, system.output, system.errors);
    case Invocation::Action::version:
      return writeAndEnd(system.output, kVersionText, system.errors);
    case Invocation::Action::usageError:
      return refuse(invocation.problem, system.errors);
    case Invocation::Action::filter:
      return filter(invocation, system, inputs);
    case Invocation::Action::report:
      break;
  }
  RunFrame frame(system);
  return frame.startRun(invocation.dateWords, invocation.rule);
}

}  // namespace tolbrix::frame
