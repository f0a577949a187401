#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>

namespace tolbrix::frame {

// Where a failing step was called from, shown as "SSSS:OOOO": the segment is the number of the
// source file in kCallSiteFiles, the offset is the line of the call in that file. Both are fixed
// by the source, so every run of a build reports the same place.
struct CallSite {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const CallSite&, const CallSite&) = default;
};

// Files that call a step that can fail; a file not listed gets segment 0.
inline constexpr std::array<std::string_view, 5> kCallSiteFiles{
    "",
    "src/report/date_reader.cpp",
    "src/report/day_count.cpp",
    "src/report/date_report.cpp",
    "src/frame/run_frame.cpp",
};

CallSite callSiteOf(const std::source_location& where);

}  // namespace tolbrix::frame
