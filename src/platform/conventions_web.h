#pragma once

#include "frame/conventions.h"

namespace tolbrix::platform {

// As on Linux: the page answers with the Linux program's bytes, its help included.
inline constexpr frame::Conventions kConventions{"", "man tolbrix"};

}  // namespace tolbrix::platform
