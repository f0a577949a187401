#include "platform/sound/square_wave.h"

#include <algorithm>

#include "platform/sound_tone.h"

namespace tolbrix::platform::sound {

std::int64_t toneSampleCount(float ticks, unsigned rate) {
  // Lengths are never negative, so truncating and looking at the fraction rounds to nearest, halves
  // up; std::llround would make every run load libm.
  const double exact = static_cast<double>(ticks) * rate / kTicksPerSecond;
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

void SampleQueue::push(std::int16_t frequency, std::int64_t samples) {
  if (samples > 0) segments_.push_back({frequency, samples, 0});
}

std::size_t SampleQueue::pull(std::span<std::int16_t> out) {
  std::size_t filled = 0;
  while (filled < out.size() && !segments_.empty()) {
    Segment& segment = segments_.front();
    const auto wanted = static_cast<std::int64_t>(out.size() - filled);
    const std::int64_t count = std::min(wanted, segment.length - segment.next);
    for (std::int64_t i = 0; i < count; ++i) {
      out[filled++] = squareSample(segment.frequency, rate_, segment.next + i);
    }
    segment.next += count;
    if (segment.next == segment.length) segments_.pop_front();
  }
  return filled;
}

}  // namespace tolbrix::platform::sound
