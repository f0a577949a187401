#include "report/date_report.h"

#include "report/call_sites.h"
#include "report/date_reader.h"
#include "report/day_count.h"

namespace tolbrix::report {
namespace {

constexpr std::array<float, 13> kMonthLengths{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<std::string_view, 8> kDayNames{"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                                    "Thursday", "Friday", "Saturday", "Sunday"};

void reportBadDate(TextSink& output, Speaker& speaker, Fault& fault) {
  speaker.soundTone(1000, 2, site::kHighTone, fault);
  speaker.soundTone(500, 4, site::kLowTone, fault);
  if (fault) return;
  output.printLine(kBadDateNotice);
  output.printLine("");
}

}  // namespace

void fillTables(ProgramState& state) {
  fillMonthLengths(state);
  state.dayName = kDayNames;
}

void fillMonthLengths(ProgramState& state) {
  state.monthLength = kMonthLengths;
}

std::optional<std::int16_t> weekdayOfDate(ProgramState& state, Fault& fault) {
  readDateArgument(state, fault);
  if (fault || state.badDate) return std::nullopt;
  countDays(state, fault);
  if (fault) return std::nullopt;
  const std::int16_t weekday = selectWeekday(state, fault);
  if (fault) return std::nullopt;
  return weekday;
}

void printSentence(const ProgramState& state, std::int16_t weekday, TextSink& output) {
  output.printText("A ");
  output.printText(kSeasonText[static_cast<std::size_t>(state.month)].text());
  output.printText(" ");
  output.printText(state.dayName[static_cast<std::size_t>(weekday)]);
}

void runDateReport(ProgramState& state, std::string_view tail, TextSink& output, Speaker& speaker,
                   Fault& fault) {
  fillTables(state);
  state.dateArgument = tail;
  output.printLine("");
  const std::optional<std::int16_t> weekday = weekdayOfDate(state, fault);
  if (fault) return;
  if (!weekday) {
    reportBadDate(output, speaker, fault);
    return;
  }
  printSentence(state, *weekday, output);
  output.printLine("");
}

}  // namespace tolbrix::report
