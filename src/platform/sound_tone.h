#pragma once

#include <cstdint>
#include <source_location>

#include "report/run_time_error.h"

namespace tolbrix::platform {

// Ticks of the system clock per second; tone lengths are counted in them.
inline constexpr double kTicksPerSecond = 18.2;

// Tone requests: queued, played in the background one after another without gaps, and allowed
// to finish before the run ends.
class SoundTone {
 public:
  SoundTone() = default;
  SoundTone(const SoundTone&) = delete;
  SoundTone& operator=(const SoundTone&) = delete;
  virtual ~SoundTone() = default;

  // `frequency` 37 to 32767 Hz, or 0 for a pause; `ticks` 0 to 65535, where 0 silences at once
  // and drops what is queued. Anything else is "Illegal function call", raised into `fault` at
  // `where`, and nothing is queued.
  void soundTone(std::int16_t frequency, float ticks, Fault& fault,
                 std::source_location where = std::source_location::current()) {
    if (isAcceptable(frequency, ticks)) {
      queueTone(frequency, ticks);
    } else {
      fault.raise(RunTimeErrorNumber::illegalFunctionCall, where);
    }
  }

  static constexpr bool isAcceptable(std::int16_t frequency, float ticks) {
    return (frequency == 0 || frequency >= 37) && ticks >= 0.0F && ticks <= 65535.0F;
  }

 protected:
  // Called only with an acceptable request.
  virtual void queueTone(std::int16_t frequency, float ticks) = 0;
};

}  // namespace tolbrix::platform
