#include "report/date_report.h"

#include "report/call_sites.h"
#include "report/date_reader.h"
#include "report/day_count.h"

namespace tolbrix::report {
namespace {

constexpr std::array<float, 13> kMonthLengths{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<std::string_view, 8> kDayNames{"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                                    "Thursday", "Friday", "Saturday", "Sunday"};

DateAnswer failed(const Fault& fault) {
  return {DateAnswer::Kind::runTimeError, {}, {}, *fault.raised()};
}

}  // namespace

void fillTables(ProgramState& state) {
  fillMonthLengths(state);
  state.dayName = kDayNames;
}

void fillMonthLengths(ProgramState& state) {
  state.monthLength = kMonthLengths;
}

DateAnswer answerDate(ProgramState& state) {
  Fault fault;
  readDateArgument(state, fault);
  if (fault) return failed(fault);
  if (state.badDate) return {};
  countDays(state, fault);
  if (fault) return failed(fault);
  const std::int16_t weekday = selectWeekday(state, fault);
  if (fault) return failed(fault);
  return {DateAnswer::Kind::sentence,
          kSeasonText[static_cast<std::size_t>(state.month)].text(),
          state.dayName[static_cast<std::size_t>(weekday)],
          {}};
}

void printAnswer(const DateAnswer& answer, TextSink& output) {
  switch (answer.kind) {
    case DateAnswer::Kind::sentence:
      output.printText("A ");
      output.printText(answer.season);
      output.printText(" ");
      output.printText(answer.weekday);
      break;
    case DateAnswer::Kind::badDate:
      output.printText(kBadDateNotice);
      break;
    case DateAnswer::Kind::runTimeError:
      break;
  }
}

DateAnswer runDateReport(ProgramState& state, std::string_view tail, TextSink& output,
                         Speaker& speaker) {
  fillTables(state);
  state.dateArgument = tail;
  output.printLine("");
  const DateAnswer answer = answerDate(state);
  if (answer.kind == DateAnswer::Kind::runTimeError) return answer;
  if (answer.kind == DateAnswer::Kind::badDate) {
    Fault fault;
    speaker.soundTone(1000, 2, site::kHighTone, fault);
    speaker.soundTone(500, 4, site::kLowTone, fault);
    if (fault) return failed(fault);
  }
  printAnswer(answer, output);
  output.printLine("");
  if (answer.kind == DateAnswer::Kind::badDate) output.printLine("");
  return answer;
}

}  // namespace tolbrix::report
