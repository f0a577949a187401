/*
 * Drives BeepDevice with a fake Beep on a fake clock, so no sound is made and the tones' time
 * passes only on that clock. The fake logs each call in globals, as a plain function pointer has
 * no object to reach, and the fixture resets them and points them at its own clock before each
 * test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "sound/machine_devices_win32.h"
#include "testing/fake_clock.h"
#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;

struct Beeped {
  DWORD frequency;
  DWORD milliseconds;
  Time at;
  friend bool operator==(const Beeped&, const Beeped&) = default;
};
std::vector<Beeped> beeps;
testing::FakeClock* beepClock = nullptr;
BOOL beepWorks = TRUE;

BOOL WINAPI fakeBeep(DWORD frequency, DWORD length) {
  beeps.push_back({frequency, length, beepClock->now()});
  // A failed call leaves the clock alone, so only play's own wait can then bring it to the tone's
  // end.
  if (beepWorks) beepClock->advance(milliseconds(length));  // Beep returns at the tone's end
  return beepWorks;
}

class BeepDeviceTest : public ::testing::Test {
 protected:
  BeepDeviceTest() {
    beeps.clear();
    beepClock = &clock;
    beepWorks = TRUE;
  }
  ScheduledTone tone(std::int16_t frequency, milliseconds from, milliseconds to) {
    return {frequency, 1.0F, origin + from, origin + to};
  }

  // Members are built in this order: origin and sleep need the clock, and sleep needs dropped.
  testing::FakeClock clock;
  Time origin = clock.now();
  std::atomic<bool> dropped = false;
  CancellableSleep sleep{clock, dropped};
  BeepDevice device{&fakeBeep};
};

TEST_F(BeepDeviceTest, BeepsEachToneAtItsStartForItsLengthAndWaitsOutAPause) {
  device.play(tone(1000, milliseconds(40), milliseconds(150)), sleep);
  device.play(tone(0, milliseconds(150), milliseconds(200)), sleep);
  device.play(tone(500, milliseconds(200), milliseconds(420)), sleep);
  // The lengths are end minus start: 150 - 40 = 110 and 420 - 200 = 220. The pause leaves no
  // entry.
  EXPECT_EQ(beeps, (std::vector<Beeped>{{1000, 110, origin + milliseconds(40)},
                                        {500, 220, origin + milliseconds(200)}}));
}

// Where Beep fails, the tones keep their time all the same.
TEST_F(BeepDeviceTest, ABeepThatFailsKeepsTheTime) {
  beepWorks = FALSE;
  device.play(tone(1000, milliseconds(0), milliseconds(110)), sleep);
  EXPECT_EQ(clock.now(), origin + milliseconds(110));
}

TEST_F(BeepDeviceTest, DroppedTonesAreNotBeeped) {
  dropped = true;
  device.play(tone(1000, milliseconds(40), milliseconds(150)), sleep);
  EXPECT_TRUE(beeps.empty());
}

}  // namespace
}  // namespace tolbrix::sound
