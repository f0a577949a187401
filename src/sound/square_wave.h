#pragma once

#include <cstdint>

#include "frame/speaker.h"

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

}  // namespace tolbrix::sound
