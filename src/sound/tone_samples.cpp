/*
 * Turns one tone at a time into samples: begin sets the counters for the silence and the tone, and
 * fill runs them down over as many calls as the caller's chunks need.
 */
#include "sound/tone_samples.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "sound/square_wave.h"
#include "sound/tone_queue.h"

namespace tolbrix::sound {

void ToneSamples::begin(const ScheduledTone& tone, Time now) {
  leadIn_ = 0;
  if (std::exchange(afterSilence_, false)) {
    const Time lead = std::clamp(tone.start - now, Time{}, ToneQueue::kTick);
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(lead);
    // Multiplying before dividing loses no fraction early: 30,000 us at a rate of 48,000 gives
    // 1440 samples.
    leadIn_ = microseconds.count() * rate_ / 1'000'000;
  }
  frequency_ = tone.frequency;
  next_ = 0;
  length_ = toneSampleCount(tone.ticks, rate_);
}

std::span<std::int16_t> ToneSamples::fill(std::span<std::int16_t> room) {
  std::size_t filled = 0;
  for (; filled < room.size() && leadIn_ > 0; ++filled, --leadIn_) room[filled] = 0;
  for (; filled < room.size() && next_ < length_; ++filled) {
    room[filled] = squareSample(frequency_, rate_, next_++);
  }
  return room.first(filled);
}

}  // namespace tolbrix::sound
