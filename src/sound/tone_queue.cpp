#include "sound/tone_queue.h"

#include <algorithm>

namespace tolbrix::sound {

void ToneQueue::dropFront() {
  first_ = (first_ + 1) % kCapacity;
  --count_;
  if (taken_ != 0) --taken_;
}

void ToneQueue::dropOver(Time now) {
  while (taken_ != 0 && at(0).end <= now) dropFront();
}

Time ToneQueue::readyAt(Time now) {
  dropOver(now);
  if (count_ == kCapacity) return at(0).end;
  for (std::size_t i = 0; i < count_; ++i) {
    const ScheduledTone& tone = at(i);
    if (tone.end > now) return tone.start <= now ? std::max(now, tone.end - kTick) : now;
  }
  return now;
}

ScheduledTone ToneQueue::add(std::int16_t frequency, float ticks, Time now) {
  dropOver(now);
  // The output is still being found: the front tone is past by now anyway.
  if (count_ == kCapacity) dropFront();
  const Time start = lastEnd_ > now ? lastEnd_ : (now + kTick - Time{1}) / kTick * kTick;
  const auto length = std::chrono::duration_cast<Time>(
      std::chrono::duration<double>(static_cast<double>(ticks) / report::kTicksPerSecond));
  const ScheduledTone tone{frequency, ticks, start, start + length};
  at(count_++) = tone;
  lastEnd_ = tone.end;
  return tone;
}

std::optional<ScheduledTone> ToneQueue::take() {
  if (taken_ == count_) return std::nullopt;
  return at(taken_++);
}

void ToneQueue::clear(Time now) {
  count_ = 0;
  taken_ = 0;
  lastEnd_ = now;
}

}  // namespace tolbrix::sound
