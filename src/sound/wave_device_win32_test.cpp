#include "sound/wave_device_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fake_sound.h"
#include "testing/fakes.h"

namespace tolbrix::sound {
namespace {

using std::chrono::milliseconds;
using testing::scheduledTone;

// One fake wave device: it keeps every sample handed to it, and plays a chunk (marks it done)
// only when the test says so, or at once.
struct FakeWaveDevice {
  std::vector<std::int16_t> samples;
  std::vector<std::string> calls;
  std::vector<LPWAVEHDR> queued;
  bool playsAtOnce = true;
  bool openFails = false;
};
FakeWaveDevice device;
const HWAVEOUT kDevice = reinterpret_cast<HWAVEOUT>(std::intptr_t{16});

// As a driver checks PCM: a block is one sample of every channel, and the byte rate follows.
bool isConsistentPcm(const WAVEFORMATEX& format) {
  const unsigned block = unsigned{format.nChannels} * format.wBitsPerSample / 8;
  return format.wFormatTag == WAVE_FORMAT_PCM && format.nBlockAlign == block &&
         format.nAvgBytesPerSec == format.nSamplesPerSec * block;
}

MMRESULT WINAPI open(LPHWAVEOUT out, UINT /*id*/, LPCWAVEFORMATEX format, DWORD_PTR, DWORD_PTR,
                     DWORD /*flags*/) {
  device.calls.push_back("open " + std::to_string(format->nSamplesPerSec) + " " +
                         std::to_string(format->nChannels) + " " +
                         std::to_string(format->wBitsPerSample));
  if (device.openFails) return MMSYSERR_NODRIVER;
  if (!isConsistentPcm(*format)) return WAVERR_BADFORMAT;
  *out = kDevice;
  return MMSYSERR_NOERROR;
}
MMRESULT WINAPI prepare(HWAVEOUT, LPWAVEHDR header, UINT) {
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}
MMRESULT WINAPI write(HWAVEOUT, LPWAVEHDR header, UINT) {
  const auto* first = reinterpret_cast<const std::int16_t*>(header->lpData);
  device.samples.insert(device.samples.end(), first, first + header->dwBufferLength / 2);
  if (device.playsAtOnce) {
    header->dwFlags |= WHDR_DONE;
  } else {
    device.queued.push_back(header);
  }
  return MMSYSERR_NOERROR;
}
MMRESULT WINAPI unprepare(HWAVEOUT, LPWAVEHDR header, UINT) {
  if ((header->dwFlags & WHDR_DONE) == 0) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~static_cast<DWORD>(WHDR_PREPARED);
  return MMSYSERR_NOERROR;
}
MMRESULT WINAPI reset(HWAVEOUT) {
  device.calls.emplace_back("reset");
  for (LPWAVEHDR header : device.queued) header->dwFlags |= WHDR_DONE;
  device.queued.clear();
  return MMSYSERR_NOERROR;
}
MMRESULT WINAPI close(HWAVEOUT) {
  device.calls.emplace_back("close");
  return MMSYSERR_NOERROR;
}

const WaveLibrary kFakeLibrary{&open, &prepare, &write, &unprepare, &reset, &close};

class WaveDeviceTest : public ::testing::Test {
 protected:
  WaveDeviceTest() { device = {}; }

  testing::FakeClock clock;
  std::atomic<bool> dropped = false;
  CancellableSleep sleep{clock, dropped};
};

// The same samples as the Linux device: the lead-in to the tick, then the tones back to back.
TEST_F(WaveDeviceTest, TheFirstToneWaitsOutItsLeadInThenTheTonesFollowWithoutAGap) {
  const HWAVEOUT opened = WaveDevice::openDefault(kFakeLibrary);
  ASSERT_EQ(opened, kDevice);
  {
    WaveDevice wave(kFakeLibrary, opened);
    const ScheduledTone high = scheduledTone(1000, 2, clock.now() + milliseconds(30));
    wave.play(high, sleep);
    wave.play(scheduledTone(500, 4, high.end), sleep);
    wave.finish(high.end + std::chrono::seconds(1), sleep);
  }
  EXPECT_EQ(device.samples, testing::badDateSamplesAfter30Milliseconds());
  EXPECT_EQ(device.calls, (std::vector<std::string>{"open 48000 1 16", "reset", "close"}));
}

// Silence takes every chunk back: the next tone waits out its lead-in again.
TEST_F(WaveDeviceTest, AfterSilenceTheNextToneIsLedInAgain) {
  WaveDevice wave(kFakeLibrary, WaveDevice::openDefault(kFakeLibrary));
  wave.play(scheduledTone(1000, 200, clock.now()), sleep);
  wave.silence();
  device.samples.clear();
  wave.play(scheduledTone(500, 1, clock.now() + milliseconds(30)), sleep);
  std::vector<std::int16_t> expected(1440, 0);  // 30 ms at 48 kHz
  const std::vector<std::int16_t> low =
      testing::squareWave(500, WaveDevice::kRate, toneSampleCount(1, WaveDevice::kRate));
  expected.insert(expected.end(), low.begin(), low.end());
  EXPECT_EQ(device.samples, expected);
}

// A device that plays nothing yet holds every chunk: the device waits for room, and finish
// gives up at the deadline, taking the chunks back.
TEST_F(WaveDeviceTest, FinishWaitsForTheDeviceButNotPastTheDeadline) {
  device.playsAtOnce = false;
  WaveDevice wave(kFakeLibrary, WaveDevice::openDefault(kFakeLibrary));
  wave.play(scheduledTone(1000, 2, clock.now()), sleep);
  const Time deadline = clock.now() + milliseconds(400);
  wave.finish(deadline, sleep);
  EXPECT_EQ(clock.now(), deadline);
  EXPECT_EQ(device.calls.back(), "reset");
}

// A clock on which the tones are dropped during the first wait.
class DroppingClock final : public platform::Clock {
 public:
  explicit DroppingClock(std::atomic<bool>& dropped) : dropped_(dropped) {}
  Time now() override { return now_; }
  void sleepUntil(Time when) override {
    now_ = std::max(now_, when);
    dropped_ = true;
  }

 private:
  std::atomic<bool>& dropped_;
  Time now_{};
};

// A tone that ends as the device holds every chunk, the next one to fill included.
struct FullDeviceCase {
  const char* name;
  float ticks;
  bool droppedAtTheFirstWait;
  friend void PrintTo(const FullDeviceCase& c, std::ostream* os) { *os << c.name; }
};

class WaveDeviceFullTest : public WaveDeviceTest,
                           public ::testing::WithParamInterface<FullDeviceCase> {};

TEST_P(WaveDeviceFullTest, HandsNoChunkTwice) {
  device.playsAtOnce = false;
  DroppingClock dropping(dropped);
  CancellableSleep droppingSleep{dropping, dropped};
  WaveDevice wave(kFakeLibrary, WaveDevice::openDefault(kFakeLibrary));
  const ScheduledTone played = scheduledTone(1000, GetParam().ticks, clock.now());
  wave.play(played, GetParam().droppedAtTheFirstWait ? droppingSleep : sleep);
  const std::set<LPWAVEHDR> distinct(device.queued.begin(), device.queued.end());
  EXPECT_EQ(distinct.size(), 8U) << "every chunk is with the device";
  EXPECT_EQ(device.queued.size(), distinct.size()) << "a chunk the device held was handed again";
}

INSTANTIATE_TEST_SUITE_P(Tones, WaveDeviceFullTest,
                         ::testing::Values(
                             // 32768 samples: the eight chunks of 4096, to the sample.
                             FullDeviceCase{"FillingTheLastChunk", 32768 * 18.2F / 48000, false},
                             FullDeviceCase{"DroppedWhileWaitingForRoom", 200, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WaveDeviceTest, ADeviceThatCannotBeOpenedGivesNothing) {
  device.openFails = true;
  EXPECT_EQ(WaveDevice::openDefault(kFakeLibrary), nullptr);
}

}  // namespace
}  // namespace tolbrix::sound
