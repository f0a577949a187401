#include "sound/tone_output.h"

#include <algorithm>

namespace tolbrix::sound {

bool Pacer::sleepUntil(Time when) {
  for (Time now = clock_.now(); now < when; now = clock_.now()) {
    if (dropped()) return false;
    clock_.sleepUntil(std::min(when, now + kSlice));
  }
  return !dropped();
}

}  // namespace tolbrix::sound
