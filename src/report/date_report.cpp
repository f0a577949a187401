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

}  // namespace

DateAnswer runDateReport(std::string_view dateArgument, LeapRule rule) {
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

}  // namespace tolbrix::report
