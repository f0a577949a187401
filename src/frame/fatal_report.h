#pragma once

#include <cstdint>
#include <string_view>

#include "frame/call_site.h"
#include "platform/console.h"

namespace tolbrix::frame {

// Eight characters, blank padded: the report shows the trailing blank.
inline constexpr std::string_view moduleName = "TOLBRIX ";

// Line end and the message; for a run-time error or a fatal condition also " in module ",
// `moduleName`, " at address SSSS:OOOO" and a line end; for a start-up failure nothing more.
void writeFatalReport(platform::Console& console, std::uint16_t number, CallSite site);

}  // namespace tolbrix::frame
