#pragma once

#include "frame/complaint.h"
#include "frame/exit_code.h"
#include "frame/input.h"
#include "frame/output.h"
#include "report/calendar.h"

namespace tolbrix::frame {

// Answers each line of `input` with one line on `out`, as the single run would answer that line
// given as its argument, without its empty lines: the sentence, the bad-date notice, or the fatal
// report's line, as renderAnswer writes them; a fatal line does not end the run. No tone sounds,
// nothing waits for a key. A line ending in CR LF is answered with CR LF, one ending in LF with LF,
// and a last line without an end with LF. Only the first 126 characters of a line count (as on the
// command line); the rest is skipped unread into memory, so memory does not grow with the input.
//
// 0 at the end of the input, 2 when it cannot be read (`file` and the reason on `errors`, after
// the answers to the lines before), 255 when `out` cannot be written (reading stops).
ExitCode runLineFilter(ByteInput& input, const NamedFile& file, report::LeapRule rule, Output& out,
                       Output& errors);

}  // namespace tolbrix::frame
