#include "sound/tone_queue.h"

#include <algorithm>

namespace tolbrix::sound {

Time ToneQueue::readyAt(Time now) {
  while (taken_ > front_ && at(front_).end <= now) ++front_;
  if (back_ - front_ == kCapacity) return at(front_).end;
  for (std::size_t i = front_; i < back_; ++i) {
    const ScheduledTone& tone = at(i);
    if (tone.end > now) return tone.start <= now ? std::max(now, tone.end - kTick) : now;
  }
  return now;
}

ScheduledTone ToneQueue::add(std::int16_t frequency, float ticks, Time now) {
  // Full, so the front tone is past by now: over, or not handed over as the device is being found.
  if (back_ - front_ == kCapacity) taken_ = std::max(taken_, ++front_);
  const Time start = lastEnd_ > now ? lastEnd_ : (now + kTick - Time{1}) / kTick * kTick;
  const auto length = std::chrono::duration_cast<Time>(
      std::chrono::duration<double>(static_cast<double>(ticks) / frame::kTicksPerSecond));
  lastEnd_ = start + length;
  return at(back_++) = {frequency, ticks, start, lastEnd_};
}

std::optional<ScheduledTone> ToneQueue::take() {
  if (taken_ == back_) return std::nullopt;
  return at(taken_++);
}

void ToneQueue::clear(Time now) {
  front_ = taken_ = back_;
  lastEnd_ = now;
}

}  // namespace tolbrix::sound
