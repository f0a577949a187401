#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/clock.h"
#include "report/speaker.h"
#include "sound/tone_output.h"

namespace tolbrix::sound {

// When each tone sounds. The player's periodic timer ticks 18.2 times a second, counted on the
// clock from 0; a tone requested while nothing is queued starts at the next tick, so that a second
// request made at once still finds the first one waiting. Later tones follow the last one without
// a gap. A paced request made while a tone sounds first waits until that tone is about to end
// (its last tick), as the player's requests do.
class ToneSchedule {
 public:
  explicit ToneSchedule(platform::Clock& clock) : clock_(clock) {}

  ScheduledTone add(std::int16_t frequency, float ticks, bool paced);
  // Forgets every tone: nothing is queued from now on.
  void clear();
  // When the last tone ends; now, or earlier, when nothing is queued.
  [[nodiscard]] Time lastEnd() const { return lastEnd_; }

  static constexpr Time kTick = std::chrono::duration_cast<Time>(
      std::chrono::duration<double>(1.0 / report::kTicksPerSecond));
  // The tones not yet ended that the note buffer holds; a request beyond waits for room.
  static constexpr std::size_t kCapacity = 32;

 private:
  void dropEnded(Time now);
  [[nodiscard]] static Time nextTick(Time now);

  platform::Clock& clock_;
  std::array<ScheduledTone, kCapacity> tones_{};  // the first count_, front first
  std::size_t count_ = 0;
  Time lastEnd_{};
};

}  // namespace tolbrix::sound
