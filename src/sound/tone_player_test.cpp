#include "sound/tone_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fake_sound.h"
#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

using report::CallSite;
using report::Fault;
using std::chrono::milliseconds;
using testing::FakeOpener;
using testing::Opening;

// The player frees what the sound thread uses once join returns: it must not return earlier.
TEST(ThreadTest, JoinReturnsOnlyOnceTheThreadHasEnded) {
  std::atomic<bool> ended = false;
  const auto run = [](void* flag) -> void* {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return nullptr;
  };
  Thread thread;
  ASSERT_TRUE(thread.start(run, &ended, std::size_t{64} * 1024));
  thread.join();
  EXPECT_TRUE(ended);
}

const std::vector<std::string> kBothTonesPlayed{"play 1000", "play 500", "finish"};

// Checks, once everything declared after it has ended, that no thread on the clock hung.
struct NoStalls {
  ~NoStalls() { EXPECT_EQ(clock.stalls(), 0) << "a thread on the clock hung"; }
  testing::FakeClock& clock;
};

// A player on the tests' clock, whose thread and waits take no real time.
struct Player {
  explicit Player(Opening opening = Opening::device, Time openAfter = {})
      : opener(opening, &clock, clock.now() + openAfter) {}

  void badDateTones() {
    player.soundTone(1000, 2, CallSite{}, fault);
    player.soundTone(500, 4, CallSite{}, fault);
  }

  testing::FakeClock clock;
  NoStalls noStalls{clock};
  FakeOpener opener;
  TonePlayer player{clock, opener};
  Fault fault;
};

TEST(TonePlayerTest, OpensNothingAndWaitsForNothingWithoutATone) {
  Player p;
  p.player.finish();
  EXPECT_EQ(p.opener.opens(), 0);
  EXPECT_TRUE(p.clock.sleeps().empty());
}

TEST(TonePlayerTest, PlaysTheTonesInOrderAndEndsAfterTheLastOne) {
  Player p;
  p.badDateTones();
  p.player.finish();
  EXPECT_EQ(p.opener.device.calls(), kBothTonesPlayed);
  EXPECT_EQ(p.opener.opens(), 1);
  EXPECT_EQ(p.opener.closes(), 1);
  const std::vector<ScheduledTone> played = p.opener.device.played();
  ASSERT_EQ(played.size(), 2U);
  EXPECT_EQ(played[1].start, played[0].end);
  EXPECT_GE(p.clock.now(), played[1].end) << "the run ended before the tones";
  EXPECT_EQ(p.opener.device.finishDeadline(), played[1].end + TonePlayer::kGrace);
  EXPECT_FALSE(p.player.abandoned());
}

// No device opened: the run waits at most the one slice in which the thread finds that out.
TEST(TonePlayerTest, ADeviceThatCannotOpenIsNotWaitedFor) {
  Player p(Opening::nothing);
  const Time before = p.clock.now();
  p.badDateTones();
  p.player.finish();
  EXPECT_LE(p.clock.now() - before, kSlice);
  EXPECT_FALSE(p.player.abandoned());
}

TEST(TonePlayerTest, AMachineWithNothingToSoundOnStartsNoThreadAndWaitsForNothing) {
  Player p(Opening::nothingAtAll);
  p.badDateTones();
  p.player.finish();
  EXPECT_EQ(p.opener.opens(), 0);
  EXPECT_TRUE(p.clock.sleeps().empty());
}

// However long the sound library takes, the run goes on at the deadline without it: the tones'
// time, the grace and the two slices a device is given beyond it, on the clock.
TEST(TonePlayerTest, ADeviceThatNeverOpensIsLeftBehindAtTheDeadline) {
  Player p(Opening::stuck);
  const Time before = p.clock.now();
  p.badDateTones();
  const Time lastEnd = before + kTick + milliseconds(330);
  p.player.finish();
  EXPECT_TRUE(p.player.abandoned());
  EXPECT_GE(p.clock.now(), lastEnd + TonePlayer::kGrace + kSlice);
  EXPECT_LE(p.clock.now(), lastEnd + TonePlayer::kGrace + 3 * kSlice);
  p.opener.release();
}

// A device found after the tones' time still gets them, within the grace.
TEST(TonePlayerTest, ADeviceThatOpensLateStillPlaysWithinTheGrace) {
  Player p(Opening::late, milliseconds(450));
  p.badDateTones();
  p.player.finish();
  EXPECT_FALSE(p.player.abandoned());
  EXPECT_EQ(p.opener.device.calls(), kBothTonesPlayed);
}

// A stop during the grace counts as two slices, not as its length: the thread that comes after
// it is still waited for.
TEST(TonePlayerTest, TimeSpentStoppedDoesNotUseUpTheGrace) {
  Player p(Opening::late, std::chrono::seconds(2));
  p.badDateTones();
  const Time lastEnd = p.clock.now() + kTick + milliseconds(330);
  p.clock.stopAt(lastEnd + milliseconds(5), std::chrono::seconds(1) + milliseconds(500));
  p.player.finish();
  EXPECT_FALSE(p.player.abandoned()) << "the stop was counted against the grace";
  EXPECT_EQ(p.opener.device.calls(), kBothTonesPlayed);
}

// The tones dropped are not waited for: the run waits at most the slice in which the thread may
// be idle when it is closed, and the slice in which the run sees it end.
TEST(TonePlayerTest, ALengthOfZeroSilencesAndDropsTheQueue) {
  Player p;
  p.player.soundTone(1000, 200, CallSite{}, p.fault);
  p.player.soundTone(500, 200, CallSite{}, p.fault);
  p.player.soundTone(440, 0, CallSite{}, p.fault);
  const Time before = p.clock.now();
  p.player.finish();
  const std::vector<std::string> calls = p.opener.device.calls();
  ASSERT_GE(calls.size(), 2U);
  EXPECT_EQ(calls[calls.size() - 2], "silence");
  EXPECT_EQ(calls.back(), "finish");
  EXPECT_LE(p.clock.now() - before, 2 * kSlice) << "dropped tones are not waited for";
}

// Silencing the device ends the drop: a tone requested after it sounds in full.
TEST(TonePlayerTest, AToneAfterADropIsNotCutShort) {
  Player p;
  p.player.soundTone(1000, 200, CallSite{}, p.fault);
  p.player.soundTone(440, 0, CallSite{}, p.fault);
  p.player.soundTone(500, 2, CallSite{}, p.fault);
  p.player.finish();
  const std::vector<std::string> calls = p.opener.device.calls();
  ASSERT_GE(calls.size(), 3U);
  EXPECT_EQ(std::vector(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"silence", "play 500", "finish"}));
  EXPECT_EQ(p.opener.device.cutShortPlays(), 0) << "the drop still cut the waits short";
}

// A device that blocks until the deadline it is given (as a drain may) has ended before the run
// gives up on it. Both threads go on at that time, in either order: a few runs see both.
TEST(TonePlayerTest, ADeviceThatFinishesAtItsDeadlineIsNotLeftBehind) {
  for (int run = 0; run < 10; ++run) {
    Player p;
    p.opener.device.finishTakesUntilTheDeadline = true;
    p.badDateTones();
    p.player.finish();
    EXPECT_FALSE(p.player.abandoned()) << "run " << run;
  }
}

// Where the thread is when a player is given up without finish.
struct Lifetime {
  const char* name;
  Opening opening;
  std::chrono::milliseconds before;  // real time, in which the test's clock stands still
  friend void PrintTo(const Lifetime& l, std::ostream* os) { *os << l.name; }
};

class TonePlayerLifetimeTest : public ::testing::TestWithParam<Lifetime> {};

// Destroying the player ends its thread, and waits for one that is stuck until it comes back. On a
// thread of the test's, so that a hang fails the test instead of holding the test run.
TEST_P(TonePlayerLifetimeTest, DestroyingAPlayerThatWasNotFinishedEndsItsThread) {
  const Lifetime& lifetime = GetParam();
  std::promise<void> destroyed;
  std::thread([&destroyed, &lifetime] {
    {
      testing::FakeClock clock;
      const NoStalls noStalls{clock};  // checked before the test is told it may end
      FakeOpener opener(lifetime.opening, &clock, clock.now());
      std::optional<TonePlayer> player(std::in_place, clock, opener);
      Fault fault;
      player->soundTone(1000, 2, CallSite{}, fault);
      std::this_thread::sleep_for(lifetime.before);
      std::thread releaser([&opener] {
        std::this_thread::sleep_for(milliseconds(50));
        opener.release();
      });
      player.reset();
      releaser.join();
    }
    destroyed.set_value();
  }).detach();
  if (destroyed.get_future().wait_for(testing::kPatience) != std::future_status::ready) {
    ADD_FAILURE() << "the destructor hung";
    std::_Exit(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, TonePlayerLifetimeTest,
                         ::testing::Values(Lifetime{"AtOnce", Opening::device, {}},
                                           Lifetime{"WhileIdle", Opening::device,
                                                    milliseconds(100)},
                                           Lifetime{"WhileOpening", Opening::stuck, {}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct Request {
  std::int16_t frequency;
  float ticks;
  bool acceptable;
  friend void PrintTo(const Request& r, std::ostream* os) {
    *os << r.frequency << " Hz " << r.ticks << " ticks";
  }
};

class ToneBoundsTest : public ::testing::TestWithParam<Request> {};

TEST_P(ToneBoundsTest, AcceptsFrequenciesFrom37AndLengthsUpTo65535Ticks) {
  Player p;
  const Request& r = GetParam();
  p.player.soundTone(r.frequency, r.ticks, CallSite{0x0003, 0x000E}, p.fault);
  ASSERT_EQ(static_cast<bool>(p.fault), !r.acceptable);
  if (p.fault) {
    EXPECT_EQ(p.fault.raised()->error, report::RunTimeError::illegalFunctionCall);
    EXPECT_EQ(p.fault.raised()->site, (CallSite{0x0003, 0x000E}));
    EXPECT_EQ(p.opener.opens(), 0) << "nothing was queued";
  }
  p.player.finish();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ToneBoundsTest,
    ::testing::Values(Request{37, 1, true}, Request{36, 1, false}, Request{32767, 1, true},
                      Request{0, 1, true}, Request{1, 1, false}, Request{-1, 1, false},
                      Request{1000, 0, true}, Request{1000, 65535, true},
                      Request{1000, 65535.5F, false}, Request{1000, -0.5F, false},
                      Request{1000, 0.5F, true},
                      Request{1000, std::numeric_limits<float>::quiet_NaN(), false}));

}  // namespace
}  // namespace tolbrix::sound
