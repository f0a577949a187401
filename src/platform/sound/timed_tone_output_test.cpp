/*
 * Runs a real TimedToneOutput and its timer thread against a switch that logs each call with its
 * time. Tests schedule tones relative to a common origin, use drain to wait for the timer, then
 * compare the log. The log is shared between the test and the timer thread, so a mutex guards it
 * while both run.
 */
#include "platform/sound/timed_tone_output.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace tolbrix::platform::sound {
namespace {

using std::chrono::milliseconds;

struct Switching {
  std::string what;
  ToneTime at;
};

// Records what it was told and when, on the same clock the output schedules by.
class RecordingSwitch final : public ToneSwitch {
 public:
  explicit RecordingSwitch(std::vector<Switching>& log, std::mutex& mutex)
      : log_(log), mutex_(mutex) {}
  void sound(std::int16_t frequency) override { record("sound " + std::to_string(frequency)); }
  void quiet() override { record("quiet"); }

 private:
  void record(std::string what) {
    const std::lock_guard lock(mutex_);
    log_.push_back({std::move(what), SteadyToneClock{}.now()});
  }
  // References, because the log is read after the output has destroyed its switch.
  std::vector<Switching>& log_;
  std::mutex& mutex_;
};

class TimedToneOutputTest : public ::testing::Test {
 protected:
  TimedToneOutputTest()
      : output_(std::make_unique<RecordingSwitch>(log_, mutex_)), origin_(clock_.now()) {}

  ScheduledTone tone(std::int16_t frequency, milliseconds from, milliseconds to) {
    // TimedToneOutput reads only the frequency, start and end, so the 1.0F has no effect here.
    return {frequency, 1.0F, origin_ + from, origin_ + to};
  }
  std::vector<Switching> log() {
    const std::lock_guard lock(mutex_);
    return log_;
  }
  std::vector<std::string> what() {
    std::vector<std::string> names;
    for (const Switching& s : log()) names.push_back(s.what);
    return names;
  }
  // Scheduling may run late on a busy machine, never early.
  void expectAt(const Switching& s, milliseconds when) {
    // The upper bound leaves 80 ms for a late wake-up.
    EXPECT_GE(s.at, origin_ + when) << s.what;
    EXPECT_LT(s.at, origin_ + when + milliseconds(80)) << s.what;
  }

  // The mutex and log come before output_ so that they outlive it: its destructor still records a
  // quiet.
  std::mutex mutex_;
  std::vector<Switching> log_;
  SteadyToneClock clock_;
  TimedToneOutput output_;
  ToneTime origin_;
};

TEST_F(TimedToneOutputTest, SwitchesAtEachStartWithoutAGapThenQuietsAfterTheLast) {
  // Starting 100 ms ahead leaves time to queue both tones. The second is then waiting when the
  // first ends, so no quiet comes between them.
  output_.play(tone(1000, milliseconds(100), milliseconds(250)));
  output_.play(tone(500, milliseconds(250), milliseconds(400)));
  // Returns once the final quiet is logged; the five seconds are only a limit.
  output_.drain(origin_ + std::chrono::seconds(5));

  const std::vector<Switching> events = log();
  ASSERT_EQ(what(), (std::vector<std::string>{"sound 1000", "sound 500", "quiet"}));
  expectAt(events[0], milliseconds(100));
  expectAt(events[1], milliseconds(250));
  expectAt(events[2], milliseconds(400));
}

// A pause is a queued tone like the others, so it reaches the switch as sound(0), and quiet comes
// only when the queue is empty. A tone whose end has already passed is still started, so a late
// timer does not change this sequence.
TEST_F(TimedToneOutputTest, APauseSwitchesToZeroHertz) {
  output_.play(tone(1000, milliseconds(0), milliseconds(10)));
  output_.play(tone(0, milliseconds(10), milliseconds(20)));
  output_.play(tone(500, milliseconds(20), milliseconds(30)));
  output_.drain(origin_ + std::chrono::seconds(5));
  EXPECT_EQ(what(), (std::vector<std::string>{"sound 1000", "sound 0", "sound 500", "quiet"}));
}

TEST_F(TimedToneOutputTest, SilenceQuietsAtOnceAndDropsWhatIsQueued) {
  output_.play(tone(1000, milliseconds(0), milliseconds(5000)));
  output_.play(tone(500, milliseconds(5000), milliseconds(6000)));
  // Also gives the timer time to start the first tone, without which "sound 1000" would be
  // missing.
  output_.drain(origin_ + milliseconds(30));  // gives up while the first tone sounds
  output_.silence();
  // Returns at once, as silence left nothing queued or sounding; the check below would catch a
  // wait for the old tones.
  output_.drain(origin_ + std::chrono::seconds(10));

  EXPECT_EQ(what(), (std::vector<std::string>{"sound 1000", "quiet"}));
  EXPECT_LT(clock_.now(), origin_ + milliseconds(1000));
}

TEST_F(TimedToneOutputTest, DrainGivesUpAtItsDeadline) {
  output_.play(tone(1000, milliseconds(0), milliseconds(10000)));
  output_.drain(origin_ + milliseconds(50));
  const ToneTime returned = clock_.now();
  EXPECT_GE(returned, origin_ + milliseconds(50));
  // Far below the tone's 10 seconds, so waiting for its end would fail.
  EXPECT_LT(returned, origin_ + milliseconds(500));
}

TEST(TimedToneOutputLifetimeTest, DestroyingItWhileATonePlaysQuietsTheSwitch) {
  std::mutex mutex;
  std::vector<Switching> log;
  {
    TimedToneOutput output(std::make_unique<RecordingSwitch>(log, mutex));
    const ToneTime now = SteadyToneClock{}.now();
    output.play({1000, 1.0F, now, now + std::chrono::seconds(10)});
    // Lets the tone start; otherwise the timer could see the quit first and log no sound.
    output.drain(now + milliseconds(20));
  }
  // No lock is needed, since the destructor has joined the timer thread.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().what, "sound 1000");
  EXPECT_EQ(log.back().what, "quiet");
}

}  // namespace
}  // namespace tolbrix::platform::sound
