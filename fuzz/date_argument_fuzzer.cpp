// libFuzzer target for everything a command line can reach: the words are joined into the
// command tail, read as a date, counted, answered, rendered, and a run-time error is turned into
// the fatal report. A run-time error is an outcome like any other; a crash, a sanitizer report or a
// broken invariant is a finding.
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
#include <vector>

#include "frame/answer_text.h"
#include "frame/fatal_report.h"
#include "frame/message_catalogue.h"
#include "frame/output.h"
#include "report/call_sites.h"
#include "report/command_tail.h"
#include "report/date_reader.h"
#include "report/date_report.h"
#include "report/day_count.h"
#include "report/fault.h"
#include "testing/printable.h"

namespace {

using tolbrix::report::CalendarDate;
using tolbrix::report::Fault;
using tolbrix::report::RaisedError;
using tolbrix::report::RunTimeError;

std::string_view currentDateArgument;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\ncommand tail (%zu bytes): %s\n", what,
               currentDateArgument.size(), tolbrix::testing::quoted(currentDateArgument).c_str());
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) broken(what);
}

class CapturedText final : public tolbrix::frame::TextSink {
 public:
  void printText(std::string_view text) override { bytes.append(text); }
  std::string bytes;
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

std::string_view expectedWeekday(const CalendarDate& date) {
  const std::int64_t days = dayNumber(date.year, date.month, date.day) - dayNumber(1900, 12, 30);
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

void checkDateArgument(std::string_view dateArgument) {
  require(dateArgument.size() <= 126, "the command tail is at most 126 characters");
  require(dateArgument.empty() || dateArgument.front() != ' ',
          "the command tail starts after the blanks");
  for (const char c : dateArgument) {
    require(c != '\r' && c != '\0', "the command tail ends before a CR or NUL");
  }
}

// What the reader makes of a text: the date or the error, and where it was raised.
struct Reading {
  std::optional<CalendarDate> date;
  std::optional<RunTimeError> error;
  tolbrix::report::CallSite site;
  friend bool operator==(const Reading&, const Reading&) = default;
};

Reading readingOf(std::string_view text,
                  std::optional<CalendarDate> (*read)(std::string_view, Fault&)) {
  Fault fault;
  Reading reading{read(text, fault), std::nullopt, {}};
  if (const auto& raised = fault.raised()) {
    reading.error = raised->error;
    reading.site = raised->site;
  }
  return reading;
}

// The tail keeps letters as they come: the reader must read them as their capitals, and its
// shortcuts as the rules read, step by step.
void checkReadings(std::string_view dateArgument) {
  std::string upper(dateArgument);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const Reading reading = readingOf(dateArgument, tolbrix::report::readDateArgument);
  require(reading == readingOf(upper, tolbrix::report::readDateArgument),
          "the reader reads a letter as its capital");
  require(reading == readingOf(dateArgument, tolbrix::report::readDateArgumentByTheRules),
          "the reader's shortcuts read as the rules do");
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

// The reader and the day count on their own, with the invariants of an accepted date.
std::optional<RaisedError> readAndCount(std::string_view dateArgument,
                                        std::optional<CalendarDate>& date,
                                        std::string_view& weekday) {
  Fault fault;
  date = tolbrix::report::readDateArgument(dateArgument, fault);
  if (const auto& raised = fault.raised()) {
    require(isStepError(raised->error), "the reader raises only errors 5, 6 and 13");
    require(!date, "a run-time error reads no date");
    return raised;
  }
  if (!date) return std::nullopt;

  require(dateArgument.size() >= 8 && dateArgument.size() <= 10,
          "an accepted date has 8 to 10 characters");
  require(date->month >= 1 && date->month <= 12, "an accepted month lies in 1 to 12");
  require(date->day >= 1 &&
              date->day <= tolbrix::report::monthLength.at(static_cast<std::size_t>(date->month)),
          "an accepted day lies in 1 to the month's length");

  const std::int32_t count = tolbrix::report::countDays(*date, tolbrix::report::LeapRule::own);
  const std::int16_t index = tolbrix::report::selectWeekday(count);
  require(index >= 0 && index <= 6, "the weekday lies in 0 to 6");
  weekday = tolbrix::report::dayName.at(static_cast<std::size_t>(index));
  require(weekday == expectedWeekday(*date), "the weekday agrees with the calendar");
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = splitIntoWords(data, size);
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) arguments.push_back(word.c_str());

  const tolbrix::report::CommandTail command = tolbrix::report::commandTail(arguments);
  const std::string_view dateArgument = command.dateArgument();
  currentDateArgument = dateArgument;
  checkDateArgument(dateArgument);
  checkReadings(dateArgument);

  std::optional<CalendarDate> date;
  std::string_view weekday;
  const std::optional<RaisedError> error = readAndCount(dateArgument, date, weekday);
  if (error) checkFatalReport(*error);

  // The whole report must tell the same outcome, and the answer be rendered as it tells it.
  const tolbrix::report::DateAnswer answer =
      tolbrix::report::runDateReport(dateArgument, tolbrix::report::LeapRule::own);
  using Kind = tolbrix::report::DateAnswer::Kind;
  CapturedText output;
  tolbrix::frame::renderAnswer(answer, output);
  if (error) {
    require(answer.kind == Kind::runTimeError && answer.error.error == error->error &&
                answer.error.site == error->site,
            "the report raises the same error at the same address");
    require(answer.tones.empty(), "a run-time error asks for no tone");
  } else if (!date) {
    require(answer.kind == Kind::badDate, "a bad date is answered with the notice");
    require(output.bytes == "Illegal date !.... specify MM/DD/YYYY",
            "a bad date renders the notice");
    namespace sites = tolbrix::report::site;
    require(answer.tones.size() == 2 && answer.tones[0].frequency == 1000 &&
                answer.tones[0].ticks == 2 && answer.tones[0].site == sites::kHighTone &&
                answer.tones[1].frequency == 500 && answer.tones[1].ticks == 4 &&
                answer.tones[1].site == sites::kLowTone,
            "a bad date asks for 1000 Hz for 2 ticks, then 500 Hz for 4, each at its address");
  } else {
    require(answer.kind == Kind::sentence && answer.date == *date,
            "an accepted date is answered with its sentence");
    const std::string sentence =
        "A " + std::string(kSeasonWords.at(static_cast<std::size_t>(date->month - 1))) + " " +
        std::string(weekday);
    require(output.bytes == sentence, "an accepted date renders the sentence");
    require(answer.tones.empty(), "an accepted date asks for no tone");
  }
  currentDateArgument = {};
  return 0;
}
