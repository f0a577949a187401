/*
 * Reads a 16-bit WAV file into samples and finds the tones in them by their changes of sign.
 * Measuring skips the leading silence, cuts the rest into runs of one sign, each taken as a half
 * period, and groups neighbouring runs of similar length into a tone. Frequency, start and length
 * then follow from the positions of the runs.
 */
#include "testing/captured_tones.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tolbrix::testing {
namespace {

// Builds the value from the highest byte down: the bytes 80 BB at width 2 give 0xBB80, or 48000.
// The cast keeps bytes from 0x80 up from turning negative, and at() throws when the range leaves
// the string.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = value << 8U | static_cast<unsigned char>(bytes.at(at + i));
  }
  return value;
}

struct Run {
  std::int64_t first;
  std::int64_t length;
};

// Stretches of one sign; silence counts with the run before it.
std::vector<Run> signRuns(const std::vector<std::int16_t>& samples, std::int64_t from) {
  std::vector<Run> runs;
  bool positive = false;
  for (auto i = from; i < static_cast<std::int64_t>(samples.size()); ++i) {
    const std::int16_t sample = samples[static_cast<std::size_t>(i)];
    // The first sample opens a run whatever its value, so that runs.back() below exists.
    if (runs.empty() || (sample != 0 && (sample > 0) != positive)) {
      runs.push_back({i, 0});
      positive = sample > 0;
    }
    ++runs.back().length;
  }
  return runs;
}

// True when the lengths differ by at most a third of the longer: 36 and 48 match (3 * 12 <= 48),
// 24 and 48 do not (3 * 24 > 48).
bool sameHalfPeriod(std::int64_t a, std::int64_t b) {
  return 3 * std::abs(a - b) <= std::max(a, b);
}

MeasuredTone measure(const std::vector<Run>& runs, std::size_t begin, std::size_t end,
                     unsigned rate) {
  const std::int64_t first = runs[begin].first;
  const std::int64_t length = runs[end - 1].first + runs[end - 1].length - first;
  // The last half period may be cut short by the end of the tone.
  const std::size_t whole = std::max<std::size_t>(1, end - begin - 1);
  // Runs of 48, 48 and 20 samples give 2 whole ones of 96 samples together, so a half period of
  // 48, which is 500 Hz at a rate of 48000; the tone's length is still 116.
  const std::int64_t wholeLength =
      runs[begin + whole - 1].first + runs[begin + whole - 1].length - first;
  const double halfPeriod = static_cast<double>(wholeLength) / static_cast<double>(whole);
  return {rate / (2.0 * halfPeriod), first, length};
}

}  // namespace

std::optional<Capture> readWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  Capture capture;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    // Limited to the bytes that are left, so a chunk that claims more than the file holds is read
    // as far as it goes.
    const std::size_t size =
        std::min<std::size_t>(littleEndian(bytes, at + 4, 4), bytes.size() - at - 8);
    if (id == "fmt " && size >= 16) {
      capture.channels = littleEndian(bytes, at + 10, 2);
      capture.rate = littleEndian(bytes, at + 12, 4);
      capture.bitsPerSample = littleEndian(bytes, at + 22, 2);
    } else if (id == "data") {
      capture.samples.resize(size / 2);
      std::memcpy(capture.samples.data(), bytes.data() + at + 8, capture.samples.size() * 2);
    }
    // RIFF chunks begin at even offsets, so one of odd size is followed by a padding byte.
    at += 8 + size + size % 2;
  }
  if (capture.rate == 0 || capture.bitsPerSample != 16) return std::nullopt;
  return capture;
}

std::int64_t leadingSilence(const std::vector<std::int16_t>& samples) {
  const auto sound =
      std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  return sound - samples.begin();
}

std::vector<MeasuredTone> measureTones(const std::vector<std::int16_t>& samples, unsigned rate) {
  const std::vector<Run> runs = signRuns(samples, leadingSilence(samples));
  std::vector<MeasuredTone> tones;
  std::size_t begin = 0;
  for (std::size_t i = 1; i <= runs.size(); ++i) {
    const auto differs = [&](std::size_t r) {
      return r >= runs.size() || !sameHalfPeriod(runs[r].length, runs[begin].length);
    };
    // A single odd run does not end a tone: both this run and the next must differ from the tone's
    // first. Past the last run counts as differing, and reaching the end closes the last tone.
    if (i < runs.size() && !(differs(i) && differs(i + 1))) continue;
    // A half period cut short by the end of its tone still belongs to that tone.
    const bool cutShort = i < runs.size() && runs[i].length < runs[begin].length;
    const std::size_t end = cutShort ? i + 1 : i;
    tones.push_back(measure(runs, begin, end, rate));
    begin = end;
    // The loop's own step then goes to the run after the new tone's first.
    i = end;
  }
  return tones;
}

}  // namespace tolbrix::testing
