#pragma once

#include <cstdint>

namespace tolbrix::sound {

// A quarter of full scale: loud enough to hear, far from clipping after any mixing.
inline constexpr std::int16_t kToneAmplitude = 32767 / 4;

// The length of a tone in samples at `rate`, rounded to the nearest sample.
std::int64_t toneSampleCount(float ticks, unsigned rate);

// Sample `index` of a square wave of `frequency` Hz starting at its rising edge; 0 Hz is silence.
std::int16_t squareSample(std::int16_t frequency, unsigned rate, std::int64_t index);

}  // namespace tolbrix::sound
