/*
 * Maps a source location to the segment and offset shown in a fatal report.
 */
#include "frame/call_site.h"

#include <algorithm>

namespace tolbrix::frame {

CallSite callSiteOf(const std::source_location& where) {
  const std::string_view file = where.file_name();
  CallSite site;
  // Starts at 1 because entry 0 is the empty string, which every file name ends with; an unmatched
  // file keeps segment 0.
  for (std::size_t i = 1; i < kCallSiteFiles.size(); ++i) {
    if (file.ends_with(kCallSiteFiles.at(i))) site.segment = static_cast<std::uint16_t>(i);
  }
  site.offset = static_cast<std::uint16_t>(std::min<std::uint_least32_t>(where.line(), 0xFFFF));
  return site;
}

}  // namespace tolbrix::frame
