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

TEST_P(SquareSampleTest, ChangesSignTwicePerPeriodAtAQuarterOfFullScale) {
  const auto [frequency, rate] = GetParam();
  int changes = 0;
  for (std::int64_t i = 0; i <= rate; ++i) {
    const std::int16_t sample = squareSample(frequency, rate, i);
    EXPECT_EQ(std::abs(sample), kToneAmplitude);
    if (i > 0 && (sample > 0) != (squareSample(frequency, rate, i - 1) > 0)) ++changes;
  }
  EXPECT_EQ(changes, 2 * frequency);  // over exactly one second
  EXPECT_GT(squareSample(frequency, rate, 0), 0);
  EXPECT_LE(kToneAmplitude, 32768 / 4);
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
