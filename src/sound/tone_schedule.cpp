/*
 * Places tones on the clock's timeline, front first in a fixed array. Adding one drops what has
 * ended, sleeps if it must, then starts the tone at the last one's end, or at the next tick when
 * none is left.
 */
#include "sound/tone_schedule.h"

#include <algorithm>

namespace tolbrix::sound {

void ToneSchedule::dropEnded(Time now) {
  std::size_t ended = 0;
  while (ended < count_ && tones_[ended].end <= now) ++ended;
  std::copy(tones_.begin() + static_cast<std::ptrdiff_t>(ended),
            tones_.begin() + static_cast<std::ptrdiff_t>(count_), tones_.begin());
  count_ -= ended;
}

Time ToneSchedule::nextTick(Time now) {
  // Rounds up, so a time already on a tick stays as it is.
  const auto ticks = (now + kTick - Time{1}) / kTick;
  return ticks * kTick;
}

ScheduledTone ToneSchedule::add(std::int16_t frequency, float ticks, bool paced) {
  Time now = clock_.now();
  dropEnded(now);
  const bool sounding = count_ != 0 && tones_[0].start <= now;
  if ((paced && sounding) || count_ == kCapacity) {
    const Time front = tones_[0].end;
    // When full, only the front's end frees a place. Otherwise waking a tick earlier keeps the
    // front queued, so the new tone joins on without a gap.
    clock_.sleepUntil(std::max(now, count_ == kCapacity ? front : front - kTick));
    now = clock_.now();
    dropEnded(now);
  }
  const Time start = count_ == 0 ? nextTick(now) : tones_[count_ - 1].end;
  const auto length = std::chrono::duration_cast<Time>(
      std::chrono::duration<double>(static_cast<double>(ticks) / report::kTicksPerSecond));
  const ScheduledTone tone{frequency, ticks, start, start + length};
  // The wait above made room, unless the clock did not move.
  if (count_ < kCapacity) tones_[count_++] = tone;
  lastEnd_ = tone.end;
  return tone;
}

void ToneSchedule::clear() {
  count_ = 0;
  lastEnd_ = clock_.now();
}

}  // namespace tolbrix::sound
