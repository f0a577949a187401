/*
 * Sleeps in slices of at most 10 ms, looking before each one whether the tones were dropped.
 */
#include "sound/tone_output.h"

#include <algorithm>

namespace tolbrix::sound {

bool Pacer::sleepUntil(Time when) {
  for (Time current = clock_.now(); current < when; current = clock_.now()) {
    if (dropped()) return false;
    clock_.sleepUntil(std::min(when, current + kSlice));
  }
  // Catches a drop during the last slice, or when the time had already passed.
  return !dropped();
}

}  // namespace tolbrix::sound
