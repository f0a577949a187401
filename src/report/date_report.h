#pragma once

#include <string_view>

#include "report/calendar.h"
#include "report/date_answer.h"

namespace tolbrix::report {

// The program itself: what `dateArgument` comes to by the calendar `rule`. A date gets its
// sentence; anything else the bad-date notice and two tones; a number out of range a run-time
// error. Keeps nothing from one call to the next.
DateAnswer runDateReport(std::string_view dateArgument, LeapRule rule);

}  // namespace tolbrix::report
