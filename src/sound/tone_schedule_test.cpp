/*
 * Checks where the schedule places tones and when a request sleeps, on a fake clock the tests move
 * by hand. The clock's list of sleeps shows whether a request waited and until when.
 */
#include "sound/tone_schedule.h"

#include <gtest/gtest.h>

#include <chrono>

#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;

Time ticks(double n) {
  return std::chrono::duration_cast<Time>(std::chrono::duration<double>(n / 18.2));
}

class ToneScheduleTest : public ::testing::Test {
 protected:
  testing::FakeClock clock;
  ToneSchedule schedule{clock};
};

TEST_F(ToneScheduleTest, QueuesBackToBackFromTheNextTickWithoutWaiting) {
  // With the clock exactly on a tick, the first tone would start at once and the second paced
  // request would sleep.
  clock.advance(milliseconds(3));
  const Time requestedAt = clock.now();
  const ScheduledTone first = schedule.add(1000, 2, true);
  const ScheduledTone second = schedule.add(500, 4, true);
  EXPECT_TRUE(clock.sleeps().empty()) << "both requests return at once";
  EXPECT_EQ(first.frequency, 1000);
  EXPECT_EQ(first.start % ToneSchedule::kTick, Time{0}) << "starts on a tick";
  EXPECT_GE(first.start, requestedAt);
  EXPECT_LT(first.start, requestedAt + ToneSchedule::kTick);
  EXPECT_EQ(first.end - first.start, ticks(2));
  EXPECT_EQ(second.frequency, 500);
  EXPECT_EQ(second.start, first.end) << "no gap";
  EXPECT_EQ(second.end - second.start, ticks(4));
  EXPECT_EQ(schedule.lastEnd(), second.end);
}

TEST_F(ToneScheduleTest, ARequestWhileAToneSoundsWaitsUntilItIsAboutToEnd) {
  const ScheduledTone first = schedule.add(1000, 4, true);
  // The tone starts less than a tick after its request, so this lands past its start but before
  // its last tick, where a paced request has to sleep.
  clock.advance(ToneSchedule::kTick + milliseconds(10));  // the first tone now sounds
  const ScheduledTone second = schedule.add(500, 4, true);
  ASSERT_EQ(clock.sleeps().size(), 1U);
  EXPECT_EQ(clock.sleeps()[0], first.end - ToneSchedule::kTick);
  EXPECT_EQ(second.start, first.end);
}

TEST_F(ToneScheduleTest, AGapAfterTheQueueRanDryStartsAtTheNextTickAgain) {
  schedule.add(1000, 1, true);
  // The tone is over within two ticks, about 110 ms, so the queue is empty by now.
  clock.advance(std::chrono::seconds(1));
  const ScheduledTone later = schedule.add(500, 1, true);
  EXPECT_GE(later.start, clock.now());
  EXPECT_LT(later.start, clock.now() + ToneSchedule::kTick + Time{1});
  EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(ToneScheduleTest, ClearForgetsEveryTone) {
  // At 100 ticks, about 5.5 s, a tone left in the queue would push the next start far past the
  // bound below.
  schedule.add(1000, 100, true);
  schedule.clear();
  EXPECT_EQ(schedule.lastEnd(), clock.now());
  const ScheduledTone next = schedule.add(500, 1, true);
  EXPECT_LT(next.start, clock.now() + ToneSchedule::kTick + Time{1});
}

// The note buffer is fixed: with every place taken, a request waits until the front tone ends.
TEST_F(ToneScheduleTest, ARequestBeyondTheNoteBufferWaitsForRoom) {
  ScheduledTone front{};
  for (std::size_t i = 0; i < ToneSchedule::kCapacity; ++i) {
    // Unpaced, so a full buffer is the only thing that can make a request wait.
    const ScheduledTone tone = schedule.add(1000, 1, false);
    if (i == 0) front = tone;
  }
  EXPECT_TRUE(clock.sleeps().empty());
  const ScheduledTone extra = schedule.add(500, 1, false);
  ASSERT_EQ(clock.sleeps().size(), 1U);
  EXPECT_EQ(clock.sleeps()[0], front.end);
  // Each tone starts at the end of the one before, so the 33rd starts 32 one-tick lengths after
  // the first.
  EXPECT_EQ(extra.start, front.start + static_cast<long>(ToneSchedule::kCapacity) * ticks(1));
}

}  // namespace
}  // namespace tolbrix::sound
