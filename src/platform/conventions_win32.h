#pragma once

#include "frame/conventions.h"

namespace tolbrix::platform {

// A cmd tool's: "/?" asks for the help, and the manual is the README.txt of the zip, since
// Windows has no man pages.
inline constexpr frame::Conventions kConventions{"/?", "README.txt, beside tolbrix.exe"};

}  // namespace tolbrix::platform
