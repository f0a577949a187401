#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "frame/message_catalogue.h"
#include "frame/output.h"
#include "report/fault.h"

namespace tolbrix::frame {

// Eight characters, blank padded: the report shows the trailing blank.
inline constexpr std::string_view moduleName = "TOLBRIX ";

// The message, and for a run-time error or a fatal condition " in module ", `moduleName` and
// " at address SSSS:OOOO": "Overflow in module TOLBRIX  at address 0001:002A". No line ends.
void writeReportLine(TextSink& output, MessageNumber number, report::CallSite site);

// The longest line writeReportLine writes: the frame's own texts, from the prompt to
// " at address ", are never a report's message, and a start-up failure shows its text alone.
constexpr std::size_t longestReportLine() {
  constexpr std::size_t kModulePart =
      messageText(MessageNumber::in).size() + messageText(MessageNumber::module).size() +
      moduleName.size() + messageText(MessageNumber::atAddress).size() +
      std::string_view("SSSS:OOOO").size();
  std::size_t longest = 0;
  for (const CatalogueEntry& entry : MessageCatalogue) {
    const bool frameText = entry.number >= MessageNumber::hitAnyKey &&
                           entry.number < MessageNumber::stringSpaceCorrupt;
    if (frameText) continue;
    const std::size_t line =
        entry.text.size() + (carriesModulePart(entry.number) ? kModulePart : 0);
    longest = std::max(longest, line);
  }
  return longest;
}

// The fatal report of a run: a line end, the report line, and a line end unless it is a start-up
// failure.
void writeFatalReport(TextSink& output, MessageNumber number, report::CallSite site);

}  // namespace tolbrix::frame
