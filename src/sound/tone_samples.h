#pragma once

#include <cstdint>
#include <span>

#include "sound/tone_device.h"

namespace tolbrix::sound {

// The samples at one rate for a device that keeps its own time: each tone a square wave from its
// rising edge, right after the one before, and the first after silence led in by silence up to its
// start, at most a tick, so that it sounds at the player's next tick as on the other devices. The
// devices only hand these on, in chunks of their own.
class ToneSamples {
 public:
  explicit ToneSamples(unsigned rate) : rate_(rate) {}

  // `tone` comes next, from its first sample, and after silence its lead-in from `now` comes
  // first; what was left of the tone before is given up.
  void begin(const ScheduledTone& tone, Time now);
  // Fills the front of `room` with what comes next and returns that part, short at the tone's end.
  std::span<std::int16_t> fill(std::span<std::int16_t> room);
  [[nodiscard]] bool done() const { return leadIn_ == 0 && next_ == length_; }
  // The device went quiet: the next tone is led in again.
  void restart() { afterSilence_ = true; }

 private:
  unsigned rate_;
  bool afterSilence_ = true;
  std::int64_t leadIn_ = 0;  // silent samples still to give before the tone
  std::int16_t frequency_ = 0;
  std::int64_t next_ = 0;  // the tone's next sample
  std::int64_t length_ = 0;
};

}  // namespace tolbrix::sound
