/*
 * Plays tones through a SwitchedDevice on a fake clock and checks which settings reached the
 * device and when. The set callback is a plain function pointer that can carry no state, so it
 * records through two file-level pointers, which the fixture aims at its own members before each
 * test. Expected times are offsets from the clock's reading at construction, so they do not depend
 * on where the fake clock begins.
 */
#include "sound/switched_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;

// What the device was set to and when, on the clock it keeps time by.
struct Settings {
  std::vector<std::string> what;
  std::vector<Time> when;
};
Settings* recorded = nullptr;
platform::Clock* recordingClock = nullptr;

void recordSetting(int device, std::int16_t frequency) {
  // The fixture builds the device with 7, so this shows the handle is passed on unchanged.
  EXPECT_EQ(device, 7);
  // A pause and the end both arrive as 0 Hz, so both are recorded as "quiet".
  recorded->what.push_back(frequency == 0 ? "quiet" : "sound " + std::to_string(frequency));
  recorded->when.push_back(recordingClock->now());
}

class SwitchedDeviceTest : public ::testing::Test {
 protected:
  ScheduledTone tone(std::int16_t frequency, milliseconds from, milliseconds to) {
    return {frequency, 1.0F, origin + from, origin + to};
  }

  SwitchedDeviceTest() {
    recorded = &toneSwitch;
    recordingClock = &clock;
  }

  testing::FakeClock clock;
  // Reads clock, which must therefore be declared above it.
  Time origin = clock.now();
  std::atomic<bool> dropped = false;
  // Refers to clock and dropped rather than copying them, so setting dropped in a test cancels
  // later waits.
  CancellableSleep sleep{clock, dropped};
  Settings toneSwitch;
  SwitchedDevice device{7, &recordSetting};
};

TEST_F(SwitchedDeviceTest, SwitchesAtEachStartWithoutAGapThenQuietsAtTheLastEnd) {
  device.play(tone(1000, milliseconds(100), milliseconds(250)), sleep);
  device.play(tone(500, milliseconds(250), milliseconds(400)), sleep);
  device.finish(origin + std::chrono::seconds(5), sleep);
  EXPECT_EQ(toneSwitch.what, (std::vector<std::string>{"sound 1000", "sound 500", "quiet"}));
  // Two tones give three settings: at 250 ms the second start replaces the first frequency
  // directly, with no quiet between.
  EXPECT_EQ(toneSwitch.when,
            (std::vector<Time>{origin + milliseconds(100), origin + milliseconds(250),
                               origin + milliseconds(400)}));
}

TEST_F(SwitchedDeviceTest, APauseSwitchesToZeroHertz) {
  device.play(tone(1000, milliseconds(0), milliseconds(10)), sleep);
  device.play(tone(0, milliseconds(10), milliseconds(20)), sleep);
  device.play(tone(500, milliseconds(20), milliseconds(30)), sleep);
  device.finish(origin + std::chrono::seconds(5), sleep);
  EXPECT_EQ(toneSwitch.what,
            (std::vector<std::string>{"sound 1000", "quiet", "sound 500", "quiet"}));
}

TEST_F(SwitchedDeviceTest, FinishQuietsAtTheDeadlineWhenTheToneWouldGoOn) {
  device.play(tone(1000, milliseconds(0), milliseconds(10000)), sleep);
  // finish waits for the earlier of the tone's end and the deadline, here 50 ms rather than 10000
  // ms.
  device.finish(origin + milliseconds(50), sleep);
  EXPECT_EQ(toneSwitch.what, (std::vector<std::string>{"sound 1000", "quiet"}));
  EXPECT_EQ(toneSwitch.when.back(), origin + milliseconds(50));
}

TEST_F(SwitchedDeviceTest, DroppedTonesAreNotSwitchedOn) {
  dropped = true;
  device.play(tone(1000, milliseconds(100), milliseconds(200)), sleep);
  device.silence();
  // The cancelled wait makes play return before setting anything, so the one entry comes from
  // silence.
  EXPECT_EQ(toneSwitch.what, std::vector<std::string>{"quiet"});
}

// After the tones were dropped nothing sounds, so finishing must not wait for the dropped tone's
// end (or for the deadline).
TEST_F(SwitchedDeviceTest, AfterASilenceFinishWaitsForNothing) {
  device.play(tone(1000, milliseconds(0), milliseconds(5000)), sleep);
  device.silence();
  device.finish(origin + milliseconds(400), sleep);
  // silence cleared the remembered end of 5000 ms, so the clock has not moved even to the 400 ms
  // deadline.
  EXPECT_EQ(clock.now(), origin);
  EXPECT_EQ(toneSwitch.what.back(), "quiet");
}

}  // namespace
}  // namespace tolbrix::sound
