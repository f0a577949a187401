#pragma once

#include <cstdint>

#include "report/fault.h"

namespace tolbrix::frame {

// Ticks of the system clock per second; tone lengths are counted in them.
inline constexpr double kTicksPerSecond = 18.2;

// Tones, queued and played in the background one after another without gaps.
class Speaker {
 public:
  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  virtual ~Speaker() = default;

  // `frequency` 37 to 32767 Hz, or 0 for a pause; `ticks` 0 to 65535, where 0 silences at once
  // and drops what is queued. Anything else is "Illegal function call" at `site`, and nothing is
  // queued.
  void soundTone(std::int16_t frequency, float ticks, report::CallSite site, report::Fault& fault) {
    if (isAcceptable(frequency, ticks)) {
      queueTone(frequency, ticks);
    } else {
      fault.raise(report::RunTimeError::illegalFunctionCall, site);
    }
  }

  static constexpr bool isAcceptable(std::int16_t frequency, float ticks) {
    return (frequency == 0 || frequency >= 37) && ticks >= 0.0F && ticks <= 65535.0F;
  }

 protected:
  // Called only with an acceptable request.
  virtual void queueTone(std::int16_t frequency, float ticks) = 0;
};

}  // namespace tolbrix::frame
