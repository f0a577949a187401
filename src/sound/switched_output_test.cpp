/*
 * Plays tones through a SwitchedOutput on a fake clock and checks the calls its switch receives
 * and their times. The switch is a recording ToneSwitch that notes each call together with the
 * clock's reading, and the Pacer sleeps on that same clock, so a recorded time shows how long the
 * output waited. Setting dropped stands for the player giving up its tones, which makes the
 * Pacer's waits report false.
 */
#include "sound/switched_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;

// Records what it was told and when, on the clock the output schedules by.
class RecordingSwitch final : public ToneSwitch {
 public:
  explicit RecordingSwitch(platform::Clock& clock) : clock_(clock) {}
  // Keeps 0 Hz as "sound 0", so a pause can be told apart from a call to quiet.
  void sound(std::int16_t frequency) override { record("sound " + std::to_string(frequency)); }
  void quiet() override { record("quiet"); }

  std::vector<std::string> what;
  std::vector<Time> when;

 private:
  // what and when grow together, so entries at the same index belong to one call.
  void record(std::string event) {
    what.push_back(std::move(event));
    when.push_back(clock_.now());
  }
  platform::Clock& clock_;
};

class SwitchedOutputTest : public ::testing::Test {
 protected:
  ScheduledTone tone(std::int16_t frequency, milliseconds from, milliseconds to) {
    return {frequency, 1.0F, origin + from, origin + to};
  }

  // The order of these members matters: origin, pacer and toneSwitch use clock, and output keeps a
  // reference to toneSwitch, so each is built after what it needs and destroyed before it.
  testing::FakeClock clock;
  Time origin = clock.now();
  std::atomic<bool> dropped = false;
  Pacer pacer{clock, dropped};
  RecordingSwitch toneSwitch{clock};
  SwitchedOutput output{toneSwitch};
};

TEST_F(SwitchedOutputTest, SwitchesAtEachStartWithoutAGapThenQuietsAtTheLastEnd) {
  output.play(tone(1000, milliseconds(100), milliseconds(250)), pacer);
  output.play(tone(500, milliseconds(250), milliseconds(400)), pacer);
  // The last end, 400 ms, comes before the 5 s deadline, so quiet is due at 400 ms.
  output.finish(origin + std::chrono::seconds(5), pacer);
  EXPECT_EQ(toneSwitch.what, (std::vector<std::string>{"sound 1000", "sound 500", "quiet"}));
  EXPECT_EQ(toneSwitch.when,
            (std::vector<Time>{origin + milliseconds(100), origin + milliseconds(250),
                               origin + milliseconds(400)}));
}

TEST_F(SwitchedOutputTest, APauseSwitchesToZeroHertz) {
  output.play(tone(1000, milliseconds(0), milliseconds(10)), pacer);
  output.play(tone(0, milliseconds(10), milliseconds(20)), pacer);
  output.play(tone(500, milliseconds(20), milliseconds(30)), pacer);
  output.finish(origin + std::chrono::seconds(5), pacer);
  // play hands a pause's frequency straight to sound; the closing "quiet" comes from finish.
  EXPECT_EQ(toneSwitch.what,
            (std::vector<std::string>{"sound 1000", "sound 0", "sound 500", "quiet"}));
}

TEST_F(SwitchedOutputTest, FinishQuietsAtTheDeadlineWhenTheToneWouldGoOn) {
  output.play(tone(1000, milliseconds(0), milliseconds(10000)), pacer);
  // Here the deadline of 50 ms is earlier than the tone's end at 10000 ms and decides the wait.
  output.finish(origin + milliseconds(50), pacer);
  EXPECT_EQ(toneSwitch.what, (std::vector<std::string>{"sound 1000", "quiet"}));
  EXPECT_EQ(toneSwitch.when.back(), origin + milliseconds(50));
}

TEST_F(SwitchedOutputTest, DroppedTonesAreNotSwitchedOn) {
  dropped = true;
  output.play(tone(1000, milliseconds(100), milliseconds(200)), pacer);
  output.silence();
  // play gave up before reaching the switch and left silence to make the single call.
  EXPECT_EQ(toneSwitch.what, std::vector<std::string>{"quiet"});
}

// After the tones were dropped nothing sounds, so finishing must not wait for the dropped tone's
// end (or for the deadline).
TEST_F(SwitchedOutputTest, AfterASilenceFinishWaitsForNothing) {
  output.play(tone(1000, milliseconds(0), milliseconds(5000)), pacer);
  output.silence();
  output.finish(origin + milliseconds(400), pacer);
  // With the end at 5000 ms forgotten, finish calls quiet without moving the clock.
  EXPECT_EQ(clock.now(), origin);
  EXPECT_EQ(toneSwitch.what.back(), "quiet");
}

}  // namespace
}  // namespace tolbrix::sound
