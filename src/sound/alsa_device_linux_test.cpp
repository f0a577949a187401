#include "sound/alsa_device_linux.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fake_sound.h"
#include "testing/fakes.h"
#include "testing/posix/fake_alsa.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;
using testing::fakeAlsaDevice;
using testing::scheduledTone;

// What the device should get for a tone of `count` samples.
std::vector<std::int16_t> wave(std::int16_t frequency, std::int64_t count) {
  return testing::squareWave(frequency, AlsaDevice::kRate, count);
}

class AlsaDeviceTest : public ::testing::Test {
 protected:
  AlsaDeviceTest() { fakeAlsaDevice() = {}; }

  testing::FakeClock clock;
  std::atomic<bool> dropped = false;
  CancellableSleep sleep{clock, dropped};
  AlsaLibrary library = testing::fakeAlsaLibrary();
};

TEST_F(AlsaDeviceTest, TheFirstToneWaitsOutItsLeadInThenTheTonesFollowWithoutAGap) {
  AlsaPcm* pcm = AlsaDevice::openDefault(library);
  ASSERT_NE(pcm, nullptr);
  AlsaDevice device(library, pcm);
  const ScheduledTone high = scheduledTone(1000, 2, clock.now() + milliseconds(30));
  device.play(high, sleep);
  device.play(scheduledTone(500, 4, high.end), sleep);

  EXPECT_EQ(fakeAlsaDevice().samples, testing::badDateSamplesAfter30Milliseconds());
  EXPECT_EQ(fakeAlsaDevice().calls, (std::vector<std::string>{"open", "start"}));
}

// Silence drops what the device holds: the next tone waits out its lead-in again.
TEST_F(AlsaDeviceTest, AfterSilenceTheNextToneIsLedInAgain) {
  AlsaDevice device(library, AlsaDevice::openDefault(library));
  device.play(scheduledTone(1000, 200, clock.now()), sleep);
  device.silence();
  fakeAlsaDevice().samples.clear();
  device.play(scheduledTone(500, 1, clock.now() + milliseconds(30)), sleep);
  std::vector<std::int16_t> expected(1440, 0);  // 30 ms at 48 kHz
  const std::vector<std::int16_t> low = wave(500, toneSampleCount(1, AlsaDevice::kRate));
  expected.insert(expected.end(), low.begin(), low.end());
  EXPECT_EQ(fakeAlsaDevice().samples, expected);
}

TEST_F(AlsaDeviceTest, ADeviceThatTakesLittleAtATimeStillGetsEverySample) {
  fakeAlsaDevice().framesPerWrite = 97;
  AlsaDevice device(library, AlsaDevice::openDefault(library));
  device.play(scheduledTone(1000, 2, clock.now()), sleep);
  EXPECT_EQ(fakeAlsaDevice().samples, wave(1000, 5275));
}

// A device that grants less buffer than the tones need says EAGAIN when it is full: the device
// waits for room and loses nothing.
TEST_F(AlsaDeviceTest, ADeviceWithLessBufferThanTheTonesStillGetsEverySample) {
  fakeAlsaDevice().bufferFrames = 1000;
  AlsaDevice device(library, AlsaDevice::openDefault(library));
  device.play(scheduledTone(1000, 2, clock.now()), sleep);
  EXPECT_EQ(fakeAlsaDevice().samples, wave(1000, 5275));
}

TEST_F(AlsaDeviceTest, FinishWaitsForTheDeviceButNotPastTheDeadline) {
  AlsaDevice device(library, AlsaDevice::openDefault(library));
  device.play(scheduledTone(1000, 2, clock.now()), sleep);
  fakeAlsaDevice().queued = 48000;  // a device that never plays what it holds
  const Time deadline = clock.now() + milliseconds(400);
  device.finish(deadline, sleep);
  EXPECT_EQ(clock.now(), deadline);
  EXPECT_EQ(fakeAlsaDevice().calls.back(), "drain");
}

// Either way the other devices are tried at once: a busy device is not waited for.
struct UnopenedCase {
  const char* name;
  bool missing;
  bool busy;
  friend void PrintTo(const UnopenedCase& c, std::ostream* os) { *os << c.name; }
};

class UnopenedDeviceTest : public AlsaDeviceTest,
                           public ::testing::WithParamInterface<UnopenedCase> {};

TEST_P(UnopenedDeviceTest, GivesNoDeviceAtOnce) {
  fakeAlsaDevice().openFails = GetParam().missing;
  fakeAlsaDevice().busy = GetParam().busy;
  EXPECT_EQ(AlsaDevice::openDefault(library), nullptr);
  EXPECT_EQ(fakeAlsaDevice().calls, std::vector<std::string>{"open"});
}

INSTANTIATE_TEST_SUITE_P(Devices, UnopenedDeviceTest,
                         ::testing::Values(UnopenedCase{"Missing", true, false},
                                           UnopenedCase{"Busy", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolbrix::sound
