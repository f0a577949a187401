#include <gtest/gtest.h>

#include <chrono>

#include "sound/tone_player.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;

Time ticks(double n) {
  return std::chrono::duration_cast<Time>(std::chrono::duration<double>(n / 18.2));
}

class ToneQueueTest : public ::testing::Test {
 protected:
  Time now = std::chrono::seconds(1000);
  ToneQueue queue;
};

TEST_F(ToneQueueTest, QueuesBackToBackFromTheNextTickWithoutWaiting) {
  now += milliseconds(3);
  EXPECT_EQ(queue.readyAt(now), now);
  const ScheduledTone first = queue.add(1000, 2, now);
  EXPECT_EQ(queue.readyAt(now), now) << "the first tone has not started: no wait";
  const ScheduledTone second = queue.add(500, 4, now);
  EXPECT_EQ(first.frequency, 1000);
  EXPECT_EQ(first.start % kTick, Time{0}) << "starts on a tick";
  EXPECT_GE(first.start, now);
  EXPECT_LT(first.start, now + kTick);
  EXPECT_EQ(first.end - first.start, ticks(2));
  EXPECT_EQ(second.frequency, 500);
  EXPECT_EQ(second.start, first.end) << "no gap";
  EXPECT_EQ(second.end - second.start, ticks(4));
  EXPECT_EQ(queue.lastEnd(), second.end);
}

TEST_F(ToneQueueTest, ARequestWhileAToneSoundsWaitsUntilItIsAboutToEnd) {
  const ScheduledTone first = queue.add(1000, 4, now);
  const Time sounding = first.start + milliseconds(10);
  EXPECT_EQ(queue.readyAt(sounding), first.end - kTick);
  // In the last tick the request goes ahead at once, and follows without a gap.
  const Time lastTick = first.end - kTick + milliseconds(1);
  EXPECT_EQ(queue.readyAt(lastTick), lastTick);
  EXPECT_EQ(queue.add(500, 4, lastTick).start, first.end);
}

TEST_F(ToneQueueTest, AGapAfterTheQueueRanDryStartsAtTheNextTickAgain) {
  queue.add(1000, 1, now);
  now += std::chrono::seconds(1);
  EXPECT_EQ(queue.readyAt(now), now);
  const ScheduledTone later = queue.add(500, 1, now);
  EXPECT_GE(later.start, now);
  EXPECT_LT(later.start, now + kTick);
}

TEST_F(ToneQueueTest, ClearForgetsEveryTone) {
  queue.add(1000, 100, now);
  queue.clear(now);
  EXPECT_EQ(queue.lastEnd(), now);
  EXPECT_FALSE(queue.take().has_value());
  EXPECT_LT(queue.add(500, 1, now).start, now + kTick);
}

TEST_F(ToneQueueTest, HandsOverEachToneOnceInTheOrderQueued) {
  const ScheduledTone first = queue.add(1000, 2, now);
  const ScheduledTone second = queue.add(500, 4, now);
  EXPECT_EQ(queue.take()->start, first.start);
  EXPECT_EQ(queue.take()->start, second.start);
  EXPECT_FALSE(queue.take().has_value());
}

// The note buffer is fixed: with every place taken, a request waits until the front tone is
// over, and a tone handed over and over makes room.
TEST_F(ToneQueueTest, ARequestBeyondTheNoteBufferWaitsForRoom) {
  ScheduledTone front{};
  for (std::size_t i = 0; i < ToneQueue::kCapacity; ++i) {
    const ScheduledTone tone = queue.add(1000, 1, now);
    if (i == 0) front = tone;
    ASSERT_TRUE(queue.take().has_value());
  }
  EXPECT_EQ(queue.readyAt(now), front.end);
  const ScheduledTone extra = queue.add(500, 1, front.end);
  EXPECT_EQ(extra.start, front.start + static_cast<long>(ToneQueue::kCapacity) * ticks(1));
  EXPECT_EQ(queue.readyAt(front.end), front.end + ticks(1)) << "full again, until the next is over";
}

// While the device is still being found nothing is handed over: the tones stay queued however
// late it is, and a full buffer gives up its front tone, which is past anyway.
TEST_F(ToneQueueTest, TonesNotHandedOverStayQueuedUntilTheBufferIsFull) {
  const ScheduledTone first = queue.add(1000, 1, now);
  now += std::chrono::seconds(5);
  EXPECT_EQ(queue.take()->start, first.start) << "a late device still gets it";
  for (std::size_t i = 0; i < ToneQueue::kCapacity; ++i) queue.add(500, 1, now);
  queue.add(440, 1, now);
  for (std::size_t i = 1; i < ToneQueue::kCapacity; ++i) ASSERT_EQ(queue.take()->frequency, 500);
  EXPECT_EQ(queue.take()->frequency, 440);
}

}  // namespace
}  // namespace tolbrix::sound
