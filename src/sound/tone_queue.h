#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "frame/speaker.h"
#include "sound/tone_device.h"

namespace tolbrix::sound {

// The tones requested and not yet over, as the note buffer holds them, and when each sounds. A tone
// requested while nothing is queued starts at the next tick (18.2 a second, from 0 on the clock),
// so that a second request made at once still finds it waiting. Later tones follow without a gap.
class ToneQueue {
 public:
  static constexpr Time kTick =
      std::chrono::duration_cast<Time>(std::chrono::duration<double>(1.0 / frame::kTicksPerSecond));
  static constexpr std::size_t kCapacity = 32;

  // When a request made at `now` may be queued: at once, unless a tone sounds (then once it is
  // about to end, at its last tick) or the buffer is full (then once its front tone is over).
  [[nodiscard]] Time readyAt(Time now) {
    while (taken_ > front_ && at(front_).end <= now) ++front_;
    if (back_ - front_ == kCapacity) return at(front_).end;
    for (std::size_t i = front_; i < back_; ++i) {
      const ScheduledTone& tone = at(i);
      if (tone.end > now) return tone.start <= now ? std::max(now, tone.end - kTick) : now;
    }
    return now;
  }
  ScheduledTone add(std::int16_t frequency, float ticks, Time now) {
    // Full: the front tone is past by now, over or not handed over while the device is found.
    if (back_ - front_ == kCapacity) taken_ = std::max(taken_, ++front_);
    const Time start = lastEnd_ > now ? lastEnd_ : (now + kTick - Time{1}) / kTick * kTick;
    const auto length = std::chrono::duration_cast<Time>(
        std::chrono::duration<double>(static_cast<double>(ticks) / frame::kTicksPerSecond));
    lastEnd_ = start + length;
    return at(back_++) = {frequency, ticks, start, lastEnd_};
  }
  // The oldest tone not handed over yet; each stays queued until handed over and its time is over.
  std::optional<ScheduledTone> take() {
    if (taken_ == back_) return std::nullopt;
    return at(taken_++);
  }
  // Forgets every tone: nothing is queued from `now` on.
  void clear(Time now) {
    front_ = taken_ = back_;
    lastEnd_ = now;
  }
  // When the last tone ends; `now` of the last clear, or earlier, when nothing is queued.
  [[nodiscard]] Time lastEnd() const { return lastEnd_; }

 private:
  ScheduledTone& at(std::size_t position) { return tones_[position % kCapacity]; }

  std::array<ScheduledTone, kCapacity> tones_{};
  std::size_t front_ = 0;  // positions count every tone queued; the ring holds the last few
  std::size_t taken_ = 0;  // the first position not yet handed to the device
  std::size_t back_ = 0;
  Time lastEnd_{};
};

}  // namespace tolbrix::sound
