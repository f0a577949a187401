#include "sound/square_wave.h"

#include "report/speaker.h"

namespace tolbrix::sound {

std::int64_t toneSampleCount(float ticks, unsigned rate) {
  // Lengths are never negative, so truncating and looking at the fraction rounds to nearest, halves
  // up; std::llround would make every run load libm.
  const double exact = static_cast<double>(ticks) * rate / report::kTicksPerSecond;
  auto whole = static_cast<std::int64_t>(exact);
  if (exact - static_cast<double>(whole) >= 0.5) ++whole;
  return whole;
}

std::int16_t squareSample(std::int16_t frequency, unsigned rate, std::int64_t index) {
  if (frequency == 0) return 0;
  // Counting half periods in whole numbers keeps every period exact over a tone of any length.
  const std::int64_t halfPeriods = 2 * index * frequency / static_cast<std::int64_t>(rate);
  return halfPeriods % 2 == 0 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
}

}  // namespace tolbrix::sound
