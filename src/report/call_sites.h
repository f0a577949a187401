#pragma once

#include "report/fault.h"

// The addresses of the calls that can fail, as the fatal report shows them. They are part of the
// program's output: scripts and the manual quote them, so they never change. Segment 0001 is the
// date reader, 0002 the day count, 0003 the report.
namespace tolbrix::report::site {

// The date reader. Only these can fail for an argument from the command line.
inline constexpr CallSite kFirstDash{0x0001, 0x000F};
inline constexpr CallSite kFirstSlash{0x0001, 0x0010};
inline constexpr CallSite kMonth{0x0001, 0x001B};
inline constexpr CallSite kDay{0x0001, 0x0022};
inline constexpr CallSite kYearField{0x0001, 0x0029};
inline constexpr CallSite kYear{0x0001, 0x002A};

// The day count: no accepted date makes one of these fail.
inline constexpr CallSite kYearsBetween{0x0002, 0x003F};
inline constexpr CallSite kReferenceMonthInReferenceYear{0x0002, 0x0042};
inline constexpr CallSite kYearAfterReference{0x0002, 0x0046};
inline constexpr CallSite kReferenceYearForward{0x0002, 0x0047};
inline constexpr CallSite kReferenceMonthForward{0x0002, 0x0048};
inline constexpr CallSite kYearBeforeReference{0x0002, 0x0051};
inline constexpr CallSite kReferenceYearBack{0x0002, 0x0052};
inline constexpr CallSite kMonthBeforeReference{0x0002, 0x0053};
inline constexpr CallSite kReferenceYearWithin{0x0002, 0x005C};
inline constexpr CallSite kMonthBeforeReferenceWithin{0x0002, 0x005D};
inline constexpr CallSite kWeekday{0x0002, 0x0062};

// The report's two tones, always within the speaker's bounds.
inline constexpr CallSite kHighTone{0x0003, 0x000E};
inline constexpr CallSite kLowTone{0x0003, 0x000F};

}  // namespace tolbrix::report::site
