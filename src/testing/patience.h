#pragma once

#include <chrono>

namespace tolbrix::testing {

using namespace std::chrono_literals;

// How long any one wait of a test may take before it counts as a failure.
inline constexpr std::chrono::milliseconds kPatience = 5s;

}  // namespace tolbrix::testing
