#include "sound/square_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tolbrix::sound {
namespace {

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

}  // namespace
}  // namespace tolbrix::sound
