#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "sound/tone_device.h"
#include "testing/fake_sound.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;
using testing::scheduledTone;

constexpr unsigned kRate = 48000;
constexpr Time kNow = std::chrono::seconds(1000);

struct LengthCase {
  float ticks;
  unsigned rate;
  std::int64_t samples;
  friend void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.ticks << " ticks at " << c.rate << " Hz";
  }
};

class ToneSampleCountTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ToneSampleCountTest, RoundsTicksAtTheRateToTheNearestSample) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(toneSampleCount(c.ticks, c.rate), c.samples);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ToneSampleCountTest,
                         ::testing::Values(LengthCase{2, 48000, 5275},     // 5274.73
                                           LengthCase{4, 48000, 10549},    // 10549.45
                                           LengthCase{2, 44100, 4846},     // 4846.15
                                           LengthCase{0.5F, 44100, 1212},  // 1211.54
                                           LengthCase{0, 48000, 0},
                                           LengthCase{65535, 48000, 172839560}));

struct WaveCase {
  std::int16_t frequency;
  unsigned rate;
  friend void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.frequency << " Hz at " << c.rate << " Hz";
  }
};

class SquareSampleTest : public ::testing::TestWithParam<WaveCase> {};

// What a listener gets over one second: the frequency's pitch, every half period as long as the
// rate allows to a sample, and two levels, one each side of silence, loud enough to hear with
// room left before clipping (between -18 and -6 dB of full scale).
TEST_P(SquareSampleTest, SoundsTheFrequencyAtOneSteadyLevel) {
  const auto [frequency, rate] = GetParam();
  std::vector<std::int16_t> second;
  for (std::int64_t i = 0; i <= rate; ++i) second.push_back(squareSample(frequency, rate, i));

  std::vector<std::int64_t> halfPeriods;  // the lengths of the runs of one sign, the last cut off
  std::int64_t run = 1;
  for (std::size_t i = 1; i < second.size(); ++i) {
    if ((second[i] > 0) == (second[i - 1] > 0)) {
      ++run;
    } else {
      halfPeriods.push_back(run);
      run = 1;
    }
  }
  EXPECT_EQ(halfPeriods.size(), 2U * static_cast<unsigned>(frequency));
  const double exact = static_cast<double>(rate) / (2.0 * frequency);
  for (const std::int64_t length : halfPeriods) {
    EXPECT_LE(std::abs(static_cast<double>(length) - exact), 1.0) << length << " samples";
  }

  const std::int16_t level = second.front();  // it starts at its rising edge
  EXPECT_GE(level, 32768 / 8);
  EXPECT_LE(level, 32768 / 2);
  for (const std::int16_t sample : second) {
    EXPECT_TRUE(sample == level || sample == -level) << sample;
  }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, SquareSampleTest,
                         ::testing::Values(WaveCase{1000, 48000}, WaveCase{500, 48000},
                                           WaveCase{1000, 44100}, WaveCase{37, 44100},
                                           WaveCase{4321, 48000}));

TEST(SquareSampleTest, ZeroHertzIsSilence) {
  for (std::int64_t i = 0; i < 1000; ++i) EXPECT_EQ(squareSample(0, 48000, i), 0);
}

// Everything `samples` has left of its tone, taken `chunk` samples at a time.
std::vector<std::int16_t> takeAll(ToneSamples& samples, std::size_t chunk) {
  std::vector<std::int16_t> taken;
  std::vector<std::int16_t> room(chunk);
  while (!samples.done()) {
    const std::span<std::int16_t> part = samples.fill(room);
    if (part.empty()) {
      ADD_FAILURE() << "not done, and nothing more to give";
      break;
    }
    taken.insert(taken.end(), part.begin(), part.end());
  }
  return taken;
}

std::vector<std::int16_t> silenceThen(std::int64_t silent, std::int16_t frequency, float ticks) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(silent), 0);
  const std::vector<std::int16_t> tone =
      testing::squareWave(frequency, kRate, toneSampleCount(ticks, kRate));
  samples.insert(samples.end(), tone.begin(), tone.end());
  return samples;
}

// How far ahead of now the first tone after silence starts, and the silence that leads it in.
struct LeadInCase {
  const char* name;
  Time untilStart;
  std::int64_t silentSamples;
  friend void PrintTo(const LeadInCase& c, std::ostream* os) { *os << c.name; }
};

class ToneSamplesLeadInTest : public ::testing::TestWithParam<LeadInCase> {};

TEST_P(ToneSamplesLeadInTest, LeadsTheFirstToneInWithSilenceUpToItsStartAtMostATick) {
  ToneSamples samples(kRate);
  samples.begin(scheduledTone(1000, 1, kNow + GetParam().untilStart), kNow);
  EXPECT_EQ(takeAll(samples, 4096), silenceThen(GetParam().silentSamples, 1000, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ToneSamplesLeadInTest,
    ::testing::Values(LeadInCase{"ThirtyMilliseconds", milliseconds(30), 1440},
                      // One tick, 54,945 us, is 2637 samples.
                      LeadInCase{"ThreeSecondsCutToATick", std::chrono::seconds(3), 2637},
                      LeadInCase{"Now", Time{}, 0},
                      LeadInCase{"FiveMillisecondsLate", -milliseconds(5), 0},
                      // A sample is 20.83 us; the lead-in counts whole microseconds first.
                      LeadInCase{"TwentyOneMicroseconds", std::chrono::microseconds(21), 1},
                      LeadInCase{"JustUnderTwentyOneMicroseconds", std::chrono::nanoseconds(20999),
                                 0}),
    [](const auto& param) { return std::string(param.param.name); });

class ToneSamplesChunkTest : public ::testing::TestWithParam<std::size_t> {};

// Whatever the device's chunks, it gets the same samples: only the first tone is led in, and the
// second follows it without a gap, though it is handed over long before it starts.
TEST_P(ToneSamplesChunkTest, TheTonesFollowTheLeadInWithoutAGap) {
  ToneSamples samples(kRate);
  const ScheduledTone high = scheduledTone(1000, 2, kNow + milliseconds(30));
  samples.begin(high, kNow);
  std::vector<std::int16_t> taken = takeAll(samples, GetParam());
  samples.begin(scheduledTone(500, 4, high.end), kNow);
  const std::vector<std::int16_t> low = takeAll(samples, GetParam());
  taken.insert(taken.end(), low.begin(), low.end());
  EXPECT_EQ(taken, testing::badDateSamplesAfter30Milliseconds());
}

// 1440 samples are the lead-in to the sample, 5275 the first tone.
INSTANTIATE_TEST_SUITE_P(Sizes, ToneSamplesChunkTest,
                         ::testing::Values(1, 97, 1440, 2048, 4096, 5275 + 1440, 100000));

// After the device went quiet, what was left of a tone is not given, and the next is led in again.
TEST(ToneSamplesTest, AfterARestartTheNextToneIsLedInAgain) {
  ToneSamples samples(kRate);
  samples.begin(scheduledTone(1000, 200, kNow), kNow);
  std::array<std::int16_t, 100> room{};
  samples.fill(room);
  samples.restart();
  samples.begin(scheduledTone(500, 2, kNow + milliseconds(30)), kNow);
  EXPECT_EQ(takeAll(samples, 4096), silenceThen(1440, 500, 2));
}

}  // namespace
}  // namespace tolbrix::sound
