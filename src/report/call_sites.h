#pragma once

#include "report/fault.h"

// The addresses of the calls that can fail, as the fatal report shows them. They are part of the
// program's output: scripts and the manual quote them, so they never change. Segment 0001 is the
// date reader, 0003 the report; the
// day count, 0002, has no call that can fail.
namespace tolbrix::report::site {

// The date reader. Only these can fail for an argument from the command line.
inline constexpr CallSite kFirstDash{0x0001, 0x000F};
inline constexpr CallSite kFirstSlash{0x0001, 0x0010};
inline constexpr CallSite kMonth{0x0001, 0x001B};
inline constexpr CallSite kDay{0x0001, 0x0022};
inline constexpr CallSite kYearField{0x0001, 0x0029};
inline constexpr CallSite kYear{0x0001, 0x002A};

// The report's two tones, always within the speaker's bounds.
inline constexpr CallSite kHighTone{0x0003, 0x000E};
inline constexpr CallSite kLowTone{0x0003, 0x000F};

}  // namespace tolbrix::report::site
