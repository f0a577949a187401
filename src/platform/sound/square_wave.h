#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace tolbrix::platform::sound {

// A quarter of full scale: loud enough to hear, far from clipping after any mixing.
inline constexpr std::int16_t kToneAmplitude = 32767 / 4;

// The length of a tone in samples at `rate`, rounded to the nearest sample.
std::int64_t toneSampleCount(float ticks, unsigned rate);

// Sample `index` of a square wave of `frequency` Hz starting at its rising edge; 0 Hz is silence.
std::int16_t squareSample(std::int16_t frequency, unsigned rate, std::int64_t index);

// Tones waiting to be written to a device, as one continuous stream of mono samples.
class SampleQueue {
 public:
  explicit SampleQueue(unsigned rate) : rate_(rate) {}

  void push(std::int16_t frequency, std::int64_t samples);
  // Fills the front of `out` from the stream and returns how many samples it wrote.
  std::size_t pull(std::span<std::int16_t> out);
  void clear() { segments_.clear(); }
  [[nodiscard]] bool empty() const { return segments_.empty(); }
  [[nodiscard]] unsigned rate() const { return rate_; }

 private:
  struct Segment {
    std::int16_t frequency;
    std::int64_t length;
    std::int64_t next;  // the first sample not yet pulled
  };

  unsigned rate_;
  std::deque<Segment> segments_;
};

}  // namespace tolbrix::platform::sound
