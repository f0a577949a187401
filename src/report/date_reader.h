#pragma once

#include "report/fault.h"
#include "report/program_state.h"

namespace tolbrix::report {

// Reads `dateArgument` as month, day and year separated by "/" or "-". Leaves `badDate` false
// with `month`, `day` and `year` set when it is a date; checks only the length, the month and the
// day against `monthLength`. A run-time error while reading a number goes into `fault`.
void readDateArgument(ProgramState& state, Fault& fault);

// The same by the general rules alone. readDateArgument takes a shortcut for the plain form
// nearly every date has (see plain_date.h); tests hold the two to the same outcome.
void readDateArgumentByTheRules(ProgramState& state, Fault& fault);

}  // namespace tolbrix::report
