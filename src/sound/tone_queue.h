#pragma once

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
  // When a request made at `now` may be queued: at once, unless a tone sounds (then once it is
  // about to end, at its last tick) or the buffer is full (then once its front tone is over).
  [[nodiscard]] Time readyAt(Time now);
  ScheduledTone add(std::int16_t frequency, float ticks, Time now);
  // The oldest tone not handed over yet; each stays queued until handed over and its time is over.
  std::optional<ScheduledTone> take();
  // Forgets every tone: nothing is queued from `now` on.
  void clear(Time now);
  // When the last tone ends; `now` of the last clear, or earlier, when nothing is queued.
  [[nodiscard]] Time lastEnd() const { return lastEnd_; }

  static constexpr Time kTick =
      std::chrono::duration_cast<Time>(std::chrono::duration<double>(1.0 / frame::kTicksPerSecond));
  static constexpr std::size_t kCapacity = 32;

 private:
  ScheduledTone& at(std::size_t position) { return tones_[position % kCapacity]; }

  std::array<ScheduledTone, kCapacity> tones_{};
  std::size_t front_ = 0;  // positions count every tone queued; the ring holds the last few
  std::size_t taken_ = 0;  // the first position not yet handed to the device
  std::size_t back_ = 0;
  Time lastEnd_{};
};

}  // namespace tolbrix::sound
