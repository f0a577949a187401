#include "report/date_report.h"

#include <array>

#include "report/call_sites.h"
#include "report/date_reader.h"
#include "report/day_count.h"

namespace tolbrix::report {
namespace {

// The two tones of a bad date: a short high one, then a longer low one.
constexpr std::array<Tone, 2> kBadDateTones{{
    {1000, 2, site::kHighTone},
    {500, 4, site::kLowTone},
}};

DateAnswer badDate() {
  DateAnswer answer;
  answer.tones = kBadDateTones;
  return answer;
}

// Out of line, so that a text of any other length is answered before a register is saved for
// the reading.
[[gnu::noinline]] DateAnswer reportOnText(std::string_view dateArgument, LeapRule rule) {
  Fault fault;
  const std::optional<CalendarDate> date = readDateArgument(dateArgument, fault);
  DateAnswer answer;
  if (fault) {
    answer.kind = DateAnswer::Kind::runTimeError;
    answer.error = *fault.raised();
  } else if (date) {
    answer.kind = DateAnswer::Kind::sentence;
    answer.date = *date;
    answer.weekday = selectWeekday(countDays(*date, rule));
  } else {
    answer.tones = kBadDateTones;
  }
  return answer;
}

}  // namespace

DateAnswer runDateReport(std::string_view dateArgument, LeapRule rule) {
  // Only a text of a date argument's length is read at all.
  if (dateArgument.size() < kShortestDateArgument || dateArgument.size() > kLongestDateArgument) {
    return badDate();
  }
  return reportOnText(dateArgument, rule);
}

}  // namespace tolbrix::report
