#pragma once

#include "report/program_state.h"

namespace tolbrix::report {

// Reads `dateArgument` as month, day and year separated by "/" or "-". Leaves `badDate` false
// with `month`, `day` and `year` set when it is a date; checks only the length, the month and the
// day against `monthLength`. May throw RunTimeError while reading a number.
void readDateArgument(ProgramState& state);

}  // namespace tolbrix::report
