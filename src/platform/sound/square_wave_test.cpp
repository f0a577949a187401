/*
 * Pins down the tone arithmetic on its own, then uses squareSample as the reference for what
 * SampleQueue delivers. The queue tests run once per chunk size, because the stream must not
 * depend on how a device asks for it. Everything is computed in memory, so no sound device is
 * needed.
 */
#include "platform/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tolbrix::platform::sound {
namespace {

struct LengthCase {
  float ticks;
  unsigned rate;
  std::int64_t samples;
  // GoogleTest finds this by argument-dependent lookup and names a failing case with it.
  friend void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.ticks << " ticks at " << c.rate << " Hz";
  }
};

class ToneSampleCountTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ToneSampleCountTest, RoundsTicksAtTheRateToTheNearestSample) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(toneSampleCount(c.ticks, c.rate), c.samples);
}

// The last case is the longest tone soundTone accepts: 65535 * 48000 / 18.2 is 172839560.44.
// Floats of that size lie 16 apart, so the sum has to be done in double.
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
  // Runs one sample past the second, because the last change is the rising edge at index `rate`.
  // 1000 Hz at 48000 flips at 24, 48 and so on up to 48000, which makes 2000 changes; stopping
  // earlier would count 1999.
  for (std::int64_t i = 0; i <= rate; ++i) {
    const std::int16_t sample = squareSample(frequency, rate, i);
    EXPECT_EQ(std::abs(sample), kToneAmplitude);
    if (i > 0 && (sample > 0) != (squareSample(frequency, rate, i - 1) > 0)) ++changes;
  }
  // Holds for uneven half periods too: those of 37 Hz at 44100 last 595 or 596 samples, yet 74 fit
  // the second exactly.
  EXPECT_EQ(changes, 2 * frequency);  // over exactly one second
  EXPECT_GT(squareSample(frequency, rate, 0), 0);
  EXPECT_LE(kToneAmplitude, 32768 / 4);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, SquareSampleTest,
                         ::testing::Values(WaveCase{1000, 48000}, WaveCase{500, 48000},
                                           WaveCase{1000, 44100}, WaveCase{37, 44100},
                                           WaveCase{4321, 48000}));

// Without its own case, 0 Hz would count no half periods and give a constant kToneAmplitude.
TEST(SquareSampleTest, ZeroHertzIsSilence) {
  for (std::int64_t i = 0; i < 1000; ++i) EXPECT_EQ(squareSample(0, 48000, i), 0);
}

// Pulling in any chunk size must give the same unbroken stream.
class SampleQueueTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  // Pulls until the queue gives 0. The last chunk is usually filled only in part, so just the
  // samples reported are kept.
  std::vector<std::int16_t> pullAll(SampleQueue& queue) {
    std::vector<std::int16_t> stream;
    std::vector<std::int16_t> chunk(GetParam());
    while (const std::size_t got = queue.pull(chunk)) {
      stream.insert(stream.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
    }
    return stream;
  }
};

TEST_P(SampleQueueTest, TonesFollowEachOtherWithoutAGapEachFromItsFirstSample) {
  SampleQueue queue(48000);
  // The lengths of 2, 1 and 4 ticks at 48000. The tones begin at 0, 5275 and 7912, and the last
  // one counts its wave from 0 again.
  queue.push(1000, 5275);
  queue.push(0, 2637);
  queue.push(500, 10549);
  const std::vector<std::int16_t> stream = pullAll(queue);

  ASSERT_EQ(stream.size(), 5275U + 2637U + 10549U);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto n = static_cast<std::int64_t>(i);
    const std::int16_t expected = i < 5275   ? squareSample(1000, 48000, n)
                                  : i < 7912 ? 0
                                             : squareSample(500, 48000, n - 7912);
    ASSERT_EQ(stream[i], expected) << "sample " << i;
  }
  EXPECT_TRUE(queue.empty());
}

TEST_P(SampleQueueTest, ClearDropsWhatHasNotBeenPulled) {
  SampleQueue queue(48000);
  queue.push(1000, 100000);
  std::vector<std::int16_t> chunk(GetParam());
  queue.pull(chunk);
  // The small chunks leave the tone half pulled here, while the largest has already emptied the
  // queue; clearing must work for both.
  queue.clear();
  queue.push(500, 10);
  EXPECT_EQ(pullAll(queue).size(), 10U);
}

// 7 and 2048 make pulls straddle the tone boundaries; 1 << 20 takes all 18461 samples in one pull.
INSTANTIATE_TEST_SUITE_P(ChunkSizes, SampleQueueTest, ::testing::Values(1, 7, 2048, 1 << 20));

TEST(SampleQueueTest, AnEmptyToneAddsNothing) {
  SampleQueue queue(48000);
  queue.push(1000, 0);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace tolbrix::platform::sound
