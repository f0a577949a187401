#pragma once

#include <string_view>

#include "frame/message_catalogue.h"
#include "report/fault.h"
#include "report/text_sink.h"

namespace tolbrix::frame {

// Eight characters, blank padded: the report shows the trailing blank.
inline constexpr std::string_view moduleName = "TOLBRIX ";

// The message, and for a run-time error or a fatal condition " in module ", `moduleName` and
// " at address SSSS:OOOO": "Overflow in module TOLBRIX  at address 0001:002A". No line ends.
void writeReportLine(report::TextSink& output, MessageNumber number, report::CallSite site);

// The fatal report of a run: a line end, the report line, and a line end unless it is a start-up
// failure.
void writeFatalReport(report::TextSink& output, MessageNumber number, report::CallSite site);

}  // namespace tolbrix::frame
