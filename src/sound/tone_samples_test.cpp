#include "sound/tone_samples.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "sound/square_wave.h"
#include "testing/fake_sound.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;
using testing::scheduledTone;

constexpr unsigned kRate = 48000;
constexpr Time kNow = std::chrono::seconds(1000);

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
