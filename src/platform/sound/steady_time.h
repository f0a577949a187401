#pragma once

#include <chrono>

#include "platform/tone_player.h"

namespace tolbrix::platform::sound {

using SteadyTime = std::chrono::steady_clock::time_point;

// A tone time as the steady clock's time, for timed waits: both count CLOCK_MONOTONIC.
inline SteadyTime steadyTime(ToneTime time) {
  return SteadyTime(std::chrono::duration_cast<SteadyTime::duration>(time));
}

}  // namespace tolbrix::platform::sound
