#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <utility>

#include "frame/speaker.h"
#include "sound/tone_device.h"

namespace tolbrix::sound {

// A quarter of full scale: loud enough to hear, far from clipping after any mixing.
inline constexpr std::int16_t kToneAmplitude = 32767 / 4;

// The length of a tone in samples at `rate`, to the nearest, halves up. Lengths are never negative,
// so truncating and looking at the fraction does it; std::llround would make every run load libm.
constexpr std::int64_t toneSampleCount(float ticks, unsigned rate) {
  const double exact = static_cast<double>(ticks) * rate / frame::kTicksPerSecond;
  const auto whole = static_cast<std::int64_t>(exact);
  return exact - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// Sample `index` of a square wave of `frequency` Hz starting at its rising edge; 0 Hz is silence.
constexpr std::int16_t squareSample(std::int16_t frequency, unsigned rate, std::int64_t index) {
  if (frequency == 0) return 0;
  // Counting half periods in whole numbers keeps every period exact over a tone of any length.
  const std::int64_t halfPeriods = 2 * index * frequency / static_cast<std::int64_t>(rate);
  return halfPeriods % 2 == 0 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
}

// The samples at one rate for a device that keeps its own time: each tone a square wave from its
// rising edge, right after the one before, and the first after silence led in by silence up to its
// start, at most a tick, so that it sounds at the player's next tick as on the other devices. The
// devices only hand these on, in chunks of their own.
class ToneSamples {
 public:
  explicit ToneSamples(unsigned rate) : rate_(rate) {}

  // `tone` comes next, from its first sample, and after silence its lead-in from `now` comes
  // first; what was left of the tone before is given up.
  void begin(const ScheduledTone& tone, Time now) {
    leadIn_ = 0;
    if (std::exchange(afterSilence_, false)) {
      const Time lead = std::clamp(tone.start - now, Time{}, kTick);
      const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(lead);
      leadIn_ = microseconds.count() * rate_ / 1'000'000;
    }
    frequency_ = tone.frequency;
    next_ = 0;
    length_ = toneSampleCount(tone.ticks, rate_);
  }
  // Fills the front of `room` with what comes next and returns that part, short at the tone's end.
  std::span<std::int16_t> fill(std::span<std::int16_t> room) {
    std::size_t filled = 0;
    for (; filled < room.size() && leadIn_ > 0; ++filled, --leadIn_) room[filled] = 0;
    for (; filled < room.size() && next_ < length_; ++filled) {
      room[filled] = squareSample(frequency_, rate_, next_++);
    }
    return room.first(filled);
  }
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
