// libFuzzer target for everything a command line can reach: the words are joined into the
// command tail, read as a date, counted, reported, and a run-time error is turned into the fatal
// report. A run-time error is an outcome like any other; a crash, a sanitizer report or a broken
// invariant is a finding.
//
// The input is split into words at every NUL byte, the way the system hands over argv, so the
// joining with blanks and the dropping of leading blanks get exercised too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/fatal_report.h"
#include "frame/message_catalogue.h"
#include "frame/plain_form.h"
#include "report/call_sites.h"
#include "report/command_tail.h"
#include "report/date_reader.h"
#include "report/date_report.h"
#include "report/day_count.h"
#include "report/fault.h"
#include "report/program_state.h"
#include "report/speaker.h"
#include "report/text_sink.h"
#include "testing/printable.h"

namespace {

using tolbrix::report::Fault;
using tolbrix::report::ProgramState;
using tolbrix::report::RaisedError;
using tolbrix::report::RunTimeError;

std::string_view currentTail;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\ncommand tail (%zu bytes): %s\n", what,
               currentTail.size(), tolbrix::testing::quoted(currentTail).c_str());
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) broken(what);
}

class CapturedText final : public tolbrix::report::TextSink {
 public:
  void printText(std::string_view text) override { bytes.append(text); }
  std::string bytes;
};

class CapturedSpeaker final : public tolbrix::report::Speaker {
 public:
  std::vector<std::pair<std::int16_t, float>> tones;

 protected:
  void queueTone(std::int16_t frequency, float ticks) override {
    tones.emplace_back(frequency, ticks);
  }
};

// A day number of the program's calendar worked out independently of the day count: year Y
// starts 365 * Y days plus its earlier leap years in; every fourth year is a leap year except the
// hundredth ones, with no 400-year rule. 29 February of a common year falls on the day of 1 March.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool leap(std::int64_t year) {
  return year % 4 == 0 && year % 100 != 0;
}

std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
  constexpr std::array<std::int64_t, 12> kDaysBeforeMonth{0,   31,  59,  90,  120, 151,
                                                          181, 212, 243, 273, 304, 334};
  const std::int64_t leapDay = leap(year) && month > 2 ? 1 : 0;
  return 365 * year + floorDiv(year - 1, 4) - floorDiv(year - 1, 100) +
         kDaysBeforeMonth.at(static_cast<std::size_t>(month - 1)) + leapDay + day;
}

constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

// The words between "A " and the weekday, by month.
constexpr std::array<std::string_view, 12> kSeasonWords{
    "cold", "cold", " breezy",  "warm breezy", "warm breezy", "hot",
    "hot",  "hot",  "pleasant", "pleasant",    "cold",        "cold"};

std::string_view expectedWeekday(const ProgramState& state) {
  const std::int64_t days = dayNumber(state.year, state.month, state.day) - dayNumber(1900, 12, 30);
  return kWeekdays.at(static_cast<std::size_t>(days - floorDiv(days, 7) * 7));
}

std::vector<std::string> splitIntoWords(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back().push_back(static_cast<char>(data[i]));
    }
  }
  return words;
}

void checkTail(std::string_view tail) {
  require(tail.size() <= 126, "the command tail is at most 126 characters");
  require(tail.empty() || tail.front() != ' ', "the command tail starts after the blanks");
  for (const char c : tail) {
    require(c != '\r' && c != '\0', "the command tail ends before a CR or NUL");
    require(c < 'a' || c > 'z', "the command tail is upper case");
  }
}

bool isStepError(RunTimeError error) {
  return error == RunTimeError::illegalFunctionCall || error == RunTimeError::overflow ||
         error == RunTimeError::typeMismatch;
}

bool isUpperHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The addresses a date argument can reach: the reader's number readings.
bool isReaderAddress(tolbrix::report::CallSite site) {
  namespace sites = tolbrix::report::site;
  return site == sites::kMonth || site == sites::kDay || site == sites::kYearField ||
         site == sites::kYear;
}

void checkFatalReport(const RaisedError& raised) {
  namespace frame = tolbrix::frame;
  const frame::MessageNumber number = frame::messageOf(raised.error);
  require(isReaderAddress(raised.site), "a run-time error names one of the reader's addresses");
  CapturedText output;
  frame::writeFatalReport(output, number, raised.site);

  const std::string expectedHead =
      "\r\n" + std::string(frame::messageText(number)) + " in module TOLBRIX  at address ";
  const std::string_view report = output.bytes;
  require(report.size() == expectedHead.size() + 11, "the fatal report has its length");
  require(report.starts_with(expectedHead), "the fatal report names the error and the module");
  const std::string_view address = report.substr(expectedHead.size(), 9);
  for (std::size_t i = 0; i < address.size(); ++i) {
    require(i == 4 ? address[i] == ':' : isUpperHex(address[i]),
            "the address is SSSS:OOOO in upper-case hexadecimal");
  }
  require(report.ends_with("\r\n"), "the fatal report ends with a line end");
}

// The reader on its own, with the invariants of an accepted date.
std::optional<RaisedError> readAndCount(std::string_view tail, ProgramState& state,
                                        std::string_view& weekday) {
  tolbrix::report::fillTables(state);
  state.dateArgument = tail;
  Fault fault;
  tolbrix::report::readDateArgument(state, fault);
  if (const auto& raised = fault.raised()) {
    require(isStepError(raised->error), "the reader raises only errors 5, 6 and 13");
    return raised;
  }
  if (state.badDate) return std::nullopt;

  require(tail.size() >= 8 && tail.size() <= 10, "an accepted date has 8 to 10 characters");
  require(state.month >= 1 && state.month <= 12, "an accepted month lies in 1 to 12");
  require(state.monthLength[2] == 29.0F, "February has 29 days while the argument is read");
  require(state.day >= 1 && static_cast<float>(state.day) <= state.lengthOfMonth(state.month),
          "an accepted day lies in 1 to the month's length");

  tolbrix::report::countDays(state, fault);
  require(!fault, "no accepted date makes the day count fail");
  require(state.dayCount >= 0.0F && state.dayCount < 16777216.0F,
          "the day count lies in 0 to 2^24");
  require(static_cast<float>(static_cast<std::int32_t>(state.dayCount)) == state.dayCount,
          "the day count is a whole number");

  const std::int16_t index = tolbrix::report::selectWeekday(state, fault);
  require(!fault, "selecting the weekday does not fail");
  require(index >= 0 && index <= 7, "the weekday index lies in 0 to 7");
  require(state.countsBack ? index >= 1 : index <= 6,
          "a forward count selects 0 to 6, a backward one 1 to 7");
  weekday = state.dayName.at(static_cast<std::size_t>(index));
  require(!weekday.empty(), "the selected day name is not empty");
  require(weekday == expectedWeekday(state), "the weekday agrees with the calendar");
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = splitIntoWords(data, size);
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) arguments.push_back(word.c_str());

  const tolbrix::report::CommandTail commandTail = tolbrix::report::commandTail(arguments);
  const std::string_view tail = commandTail.text();
  currentTail = tail;
  checkTail(tail);

  ProgramState state;
  std::string_view weekday;
  const std::optional<RaisedError> error = readAndCount(tail, state, weekday);
  if (error) checkFatalReport(*error);

  // The whole report must tell the same outcome with the same bytes.
  ProgramState reportState;
  CapturedText output;
  CapturedSpeaker speaker;
  const tolbrix::report::DateAnswer answer = tolbrix::report::runDateReport(
      reportState, tail, tolbrix::frame::plainForm(), output, speaker);
  const bool failed = answer.kind == tolbrix::report::DateAnswer::Kind::runTimeError;
  if (error) {
    require(failed && answer.error.error == error->error && answer.error.site == error->site,
            "the report raises the same error at the same address");
    require(output.bytes == "\r\n", "a run-time error leaves only the empty line");
    require(speaker.tones.empty(), "a run-time error sounds no tone");
  } else if (state.badDate) {
    require(!failed, "a bad date is no run-time error");
    require(output.bytes == "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n",
            "a bad date writes the notice");
    require(speaker.tones.size() == 2 &&
                speaker.tones[0] == std::pair<std::int16_t, float>{1000, 2} &&
                speaker.tones[1] == std::pair<std::int16_t, float>{500, 4},
            "a bad date sounds 1000 Hz for 2 ticks, then 500 Hz for 4");
  } else {
    require(!failed, "an accepted date reports without a run-time error");
    const std::string sentence =
        "\r\nA " + std::string(kSeasonWords.at(static_cast<std::size_t>(state.month - 1))) + " " +
        std::string(weekday) + "\r\n";
    require(output.bytes == sentence, "an accepted date writes the sentence");
    require(speaker.tones.empty(), "an accepted date sounds no tone");
  }
  currentTail = {};
  return 0;
}
