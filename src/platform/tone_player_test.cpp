/*
 * Drives TonePlayer on a fake clock and checks the schedule it hands over, when it sleeps and what
 * it accepts. ScheduleOutput copies each tone into a vector and logs silence and drain, so the
 * tests can compare start and end times exactly and see the order of the closing calls. The
 * fixture resets its player before each test; the tests outside the fixture build their own and
 * call reset themselves.
 */
#include "platform/tone_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <vector>

#include "report/run_time_error.h"
#include "testing/fakes.h"

namespace tolbrix::platform {
namespace {

using std::chrono::milliseconds;
using testing::EventLog;
using testing::FakeClock;

// Records the schedule the player hands over.
class ScheduleOutput final : public ToneOutput {
 public:
  ScheduleOutput(std::vector<ScheduledTone>& played, EventLog& log) : played_(played), log_(log) {}
  [[nodiscard]] bool audible() const override { return true; }
  void play(const ScheduledTone& tone) override { played_.push_back(tone); }
  void silence() override { log_.add("silence"); }
  void drain(ToneTime /*deadline*/) override { log_.add("drain"); }

 private:
  std::vector<ScheduledTone>& played_;
  EventLog& log_;
};

class TonePlayerTest : public ::testing::Test {
 protected:
  // No output is open yet, so this reset logs no silence and the event lists in the tests begin
  // empty.
  TonePlayerTest() { player.reset(); }

  Fault fault;

  ToneOutputOpener opener(bool audible = true) {
    return [this, audible]() -> std::unique_ptr<ToneOutput> {
      ++opened;
      if (!audible) return std::make_unique<testing::FakeToneOutput>(&log, false);
      return std::make_unique<ScheduleOutput>(played, log);
    };
  }

  // The same conversion through double as in queueTone, so lengths can be compared for equality: 2
  // ticks are about 109.9 ms.
  static ToneTime ticks(double n) {
    return std::chrono::duration_cast<ToneTime>(std::chrono::duration<double>(n / 18.2));
  }

  FakeClock clock;
  EventLog log;
  std::vector<ScheduledTone> played;
  int opened = 0;
  // Must stay the last member: it is destroyed first, and its destructor may still call silence()
  // on an output that refers to log and played.
  TonePlayer player{clock, opener()};
};

TEST_F(TonePlayerTest, OpensTheOutputOnlyWhenATonesIsRequested) {
  // With no output open, finish skips both the sleep and the drain, and it does not call the
  // opener just to close it again.
  player.finish();
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(TonePlayerTest, QueuesBackToBackFromTheNextTickWithoutWaiting) {
  // A tone requested exactly on a tick starts at that instant, and the second request would then
  // find it sounding and sleep.
  clock.advance(milliseconds(3));
  const ToneTime requestedAt = clock.now();
  player.soundTone(1000, 2, fault);
  player.soundTone(500, 4, fault);
  EXPECT_TRUE(clock.sleeps().empty()) << "both requests return at once";
  ASSERT_EQ(played.size(), 2U);
  EXPECT_EQ(played[0].frequency, 1000);
  EXPECT_EQ(played[0].start % TonePlayer::kTick, ToneTime{0}) << "starts on a tick";
  EXPECT_GE(played[0].start, requestedAt);
  EXPECT_LT(played[0].start, requestedAt + TonePlayer::kTick);
  EXPECT_EQ(played[0].end - played[0].start, ticks(2));
  EXPECT_EQ(played[1].frequency, 500);
  EXPECT_EQ(played[1].start, played[0].end) << "no gap";
  EXPECT_EQ(played[1].end - played[1].start, ticks(4));
}

TEST_F(TonePlayerTest, ARequestWhileAToneSoundsWaitsUntilItIsAboutToEnd) {
  player.soundTone(1000, 4, fault);
  clock.advance(TonePlayer::kTick + milliseconds(10));  // the first tone now sounds
  player.soundTone(500, 4, fault);
  ASSERT_EQ(clock.sleeps().size(), 1U);
  // The tone lasts about 220 ms and at most 65 ms of it have passed, so its end less one tick is
  // still ahead and is the time slept to.
  EXPECT_EQ(clock.sleeps()[0], played[0].end - TonePlayer::kTick);
  EXPECT_EQ(played[1].start, played[0].end);
}

TEST_F(TonePlayerTest, FinishWaitsForTheLastToneThenDrainsAndSilences) {
  player.soundTone(1000, 2, fault);
  player.soundTone(500, 4, fault);
  player.finish();
  ASSERT_FALSE(clock.sleeps().empty());
  EXPECT_EQ(clock.sleeps().back(), played[1].end);
  // The one silence comes from stop(), after the drain; the other way round, the drain would find
  // the tones already dropped.
  EXPECT_EQ(log.events, (std::vector<std::string>{"drain", "silence"}));
}

TEST_F(TonePlayerTest, ALengthOfZeroSilencesAtOnceAndDropsTheQueue) {
  player.soundTone(1000, 2, fault);
  player.soundTone(500, 4, fault);
  player.soundTone(440, 0, fault);
  EXPECT_EQ(log.events, std::vector<std::string>{"silence"});
  const ToneTime before = clock.now();
  // finish still calls sleepUntil here, but the zero length has set lastEnd_ to the current time,
  // so the clock is compared rather than the list of sleeps.
  player.finish();
  EXPECT_EQ(clock.now(), before) << "dropped tones are not waited for";
}

TEST_F(TonePlayerTest, AGapAfterTheQueueRanDryStartsAtTheNextTickAgain) {
  player.soundTone(1000, 1, fault);
  // A one-tick tone is over within two ticks, about 110 ms, so after a second the queue empties
  // and the old end no longer sets the next start.
  clock.advance(std::chrono::seconds(1));
  player.soundTone(500, 1, fault);
  ASSERT_EQ(played.size(), 2U);
  EXPECT_GE(played[1].start, clock.now());
  EXPECT_LT(played[1].start, clock.now() + TonePlayer::kTick + ToneTime{1});
  EXPECT_TRUE(clock.sleeps().empty());
}

TEST(SilentTonePlayerTest, NothingThatCannotSoundIsWaitedFor) {
  FakeClock clock;
  EventLog log;
  TonePlayer player(clock,
                    [&log] { return std::make_unique<testing::FakeToneOutput>(&log, false); });
  player.reset();
  Fault fault;
  const ToneTime before = clock.now();
  // queueTone returns as soon as the output says it is not audible, so nothing is queued and
  // lastEnd_ stays at zero.
  player.soundTone(1000, 2, fault);
  player.soundTone(500, 4, fault);
  player.finish();
  EXPECT_EQ(clock.now(), before);
  EXPECT_TRUE(clock.sleeps().empty());
}

struct Request {
  std::int16_t frequency;
  float ticks;
  bool acceptable;
};

void PrintTo(const Request& r, std::ostream* os) {
  *os << r.frequency << " Hz " << r.ticks << " ticks";
}

class ToneBoundsTest : public ::testing::TestWithParam<Request> {};

TEST_P(ToneBoundsTest, AcceptsOnlyTheDocumentedRange) {
  FakeClock clock;
  EventLog log;
  std::vector<ScheduledTone> played;
  TonePlayer player(clock, [&] { return std::make_unique<ScheduleOutput>(played, log); });
  player.reset();
  const Request& r = GetParam();
  Fault fault;
  player.soundTone(r.frequency, r.ticks, fault);
  ASSERT_EQ(static_cast<bool>(fault), !r.acceptable) << r.frequency << " Hz " << r.ticks;
  // An accepted request is checked only for raising no fault: 1000 Hz for 0 ticks is accepted and
  // yet plays nothing.
  if (fault) {
    EXPECT_EQ(fault.error()->number, RunTimeErrorNumber::illegalFunctionCall);
    EXPECT_TRUE(played.empty());
  }
}

// Pairs values on both sides of each limit: 37 and 36 Hz, 65535 and 65535.5 ticks, the latter
// exact in a float. Frequency 0 passes as a pause although 1 does not. NaN compares false with
// every number, so a check that only looks for values out of range would let it through.
INSTANTIATE_TEST_SUITE_P(
    Requests, ToneBoundsTest,
    ::testing::Values(Request{37, 1, true}, Request{36, 1, false}, Request{32767, 1, true},
                      Request{0, 1, true}, Request{1, 1, false}, Request{-1, 1, false},
                      Request{1000, 0, true}, Request{1000, 65535, true},
                      Request{1000, 65535.5F, false}, Request{1000, -0.5F, false},
                      Request{1000, 0.5F, true},
                      Request{1000, std::numeric_limits<float>::quiet_NaN(), false}));

}  // namespace
}  // namespace tolbrix::platform
