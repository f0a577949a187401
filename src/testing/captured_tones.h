#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Reading back what the audio device was given, for the tests that capture it in a WAV file.
namespace tolbrix::testing {

struct Capture {
  unsigned rate = 0;
  unsigned channels = 0;
  unsigned bitsPerSample = 0;
  std::vector<std::int16_t> samples;
};

// A 16-bit PCM WAV file; nullopt when it is missing or not one.
std::optional<Capture> readWav(const std::string& path);

// A stretch of one tone, measured from the samples alone.
struct MeasuredTone {
  double frequency;     // from the mean half period of its whole half periods
  std::int64_t first;   // index of its first sample
  std::int64_t length;  // in samples
};

// The tones after any leading silence: a new tone begins where the half period grows or shrinks
// by more than a third. Trailing silence counts as part of the last tone.
std::vector<MeasuredTone> measureTones(const std::vector<std::int16_t>& samples, unsigned rate);

// Where the first sample that is not silence lies, or the number of samples when all are silent.
std::int64_t leadingSilence(const std::vector<std::int16_t>& samples);

}  // namespace tolbrix::testing
