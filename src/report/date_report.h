#pragma once

#include <string_view>

#include "report/answer_form.h"
#include "report/date_answer.h"
#include "report/program_state.h"
#include "report/speaker.h"
#include "report/text_sink.h"

namespace tolbrix::report {

// The start values of `monthLength` and `dayName`.
void fillTables(ProgramState& state);
// The start values of `monthLength` alone: a count sets February's length for its year, so a
// state that answers many dates refills these before each one; the names never change.
void fillMonthLengths(ProgramState& state);

// Reads `dateArgument`, counts its days and names its weekday.
DateAnswer answerDate(ProgramState& state);

// The program itself: the empty line, then the sentence for a date, or the tones and the notice
// and an empty line for anything else, each answer written by `form`. Returns the answer when
// the run is to end: normally, or with a run-time error, of which only the empty line has been
// written.
DateAnswer runDateReport(ProgramState& state, std::string_view tail, const AnswerForm& form,
                         TextSink& output, Speaker& speaker);

}  // namespace tolbrix::report
