#pragma once

#include "frame/conventions.h"

namespace tolbrix::platform {

// A Unix tool's: --help alone asks for the help ("/?" is a date like any other word), and the
// manual is the man page.
inline constexpr frame::Conventions kConventions{"", "man tolbrix"};

}  // namespace tolbrix::platform
