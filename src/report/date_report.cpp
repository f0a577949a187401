#include "report/date_report.h"

#include <array>

#include "report/call_sites.h"
#include "report/date_reader.h"
#include "report/day_count.h"
#include "report/plain_date.h"

namespace tolbrix::report {
namespace {

// The state keeps its lengths as the program's single-precision numbers.
constexpr std::array<float, 13> monthLengths() {
  std::array<float, 13> lengths{};
  for (std::size_t month = 0; month < lengths.size(); ++month) lengths[month] = kMonthDays[month];
  return lengths;
}

constexpr std::array<float, 13> kMonthLengths = monthLengths();

DateAnswer failed(const Fault& fault) {
  DateAnswer answer;
  answer.kind = DateAnswer::Kind::runTimeError;
  answer.error = *fault.raised();
  return answer;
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
  // A backward count names Sunday 7, as `dayName` does; the answer names it 0 either way.
  return {DateAnswer::Kind::sentence,
          {state.month, state.day, state.year},
          static_cast<std::int16_t>(weekday % 7),
          {}};
}

DateAnswer runDateReport(ProgramState& state, std::string_view tail, const AnswerForm& form,
                         TextSink& output, Speaker& speaker) {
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
  form.render(answer, output);
  output.printLine("");
  if (answer.kind == DateAnswer::Kind::badDate) output.printLine("");
  return answer;
}

}  // namespace tolbrix::report
