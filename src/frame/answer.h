#pragma once

#include "report/date_report.h"
#include "report/text_sink.h"

namespace tolbrix::frame {

// The one line that answers a date, without a line end: the sentence, the bad-date notice, or
// the fatal report's line for a run-time error.
void writeAnswer(const report::DateAnswer& answer, report::TextSink& out);

}  // namespace tolbrix::frame
