#include "sound/machine_devices_linux.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fakes.h"
#include "testing/posix/sound_setup.h"

namespace tolbrix::sound {
namespace {

namespace fs = std::filesystem;

using std::chrono::milliseconds;

// What the device was set to and when, on the clock it keeps time by.
struct Settings {
  std::vector<std::string> what;
  std::vector<Time> when;
};
Settings* recorded = nullptr;
platform::Clock* recordingClock = nullptr;

void recordSetting(int device, std::int16_t frequency) {
  EXPECT_EQ(device, 7);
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
  Time origin = clock.now();
  std::atomic<bool> dropped = false;
  CancellableSleep sleep{clock, dropped};
  Settings toneSwitch;
  SwitchedDevice device{7, &recordSetting};
};

TEST_F(SwitchedDeviceTest, SwitchesAtEachStartWithoutAGapThenQuietsAtTheLastEnd) {
  device.play(tone(1000, milliseconds(100), milliseconds(250)), sleep);
  device.play(tone(500, milliseconds(250), milliseconds(400)), sleep);
  device.finish(origin + std::chrono::seconds(5), sleep);
  EXPECT_EQ(toneSwitch.what, (std::vector<std::string>{"sound 1000", "sound 500", "quiet"}));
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
  device.finish(origin + milliseconds(50), sleep);
  EXPECT_EQ(toneSwitch.what, (std::vector<std::string>{"sound 1000", "quiet"}));
  EXPECT_EQ(toneSwitch.when.back(), origin + milliseconds(50));
}

TEST_F(SwitchedDeviceTest, DroppedTonesAreNotSwitchedOn) {
  dropped = true;
  device.play(tone(1000, milliseconds(100), milliseconds(200)), sleep);
  device.silence();
  EXPECT_EQ(toneSwitch.what, std::vector<std::string>{"quiet"});
}

// After the tones were dropped nothing sounds, so finishing must not wait for the dropped tone's
// end (or for the deadline).
TEST_F(SwitchedDeviceTest, AfterASilenceFinishWaitsForNothing) {
  device.play(tone(1000, milliseconds(0), milliseconds(5000)), sleep);
  device.silence();
  device.finish(origin + milliseconds(400), sleep);
  EXPECT_EQ(clock.now(), origin);
  EXPECT_EQ(toneSwitch.what.back(), "quiet");
}

std::string readAll(int fd) {
  std::string bytes;
  std::array<char, 256> buffer{};
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

TEST(TerminalBellTest, RingsOnceAtTheStartOfEachToneButNotForAPause) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
  {
    SwitchedDevice device(ends[1], &ringBell);
    testing::FakeClock clock;
    std::atomic<bool> dropped = false;
    CancellableSleep sleep{clock, dropped};
    const Time now = clock.now();
    const Time tick = std::chrono::milliseconds(55);
    device.play({1000, 1.0F, now, now + tick}, sleep);
    device.play({0, 1.0F, now + tick, now + 2 * tick}, sleep);
    device.play({500, 1.0F, now + 2 * tick, now + 3 * tick}, sleep);
    device.finish(now + std::chrono::seconds(5), sleep);
  }
  ::close(ends[1]);
  EXPECT_EQ(readAll(ends[0]), "\a\a");
  ::close(ends[0]);
}

TEST(TerminalBellTest, ATerminalThatTakesNothingDoesNotHoldTheRingBack) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK), 0);
  const std::string full(4096, 'x');
  while (::write(ends[1], full.data(), full.size()) > 0) {
  }
  ringBell(ends[1], 1000);  // returns rather than waits for room
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(TerminalBellTest, WithoutAControllingTerminalThereIsNoBell) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();  // a new session has no controlling terminal
    ::_exit(openTerminalBell() < 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The sound library costs several times a whole run to load, so it is loaded only where ALSA's
// configuration could lead to a device: here a root folder that holds that configuration or not,
// and a stand-in library that opens nothing, whose loading the test can see.
class AlsaLoadingTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ::unsetenv("ALSA_CONFIG_PATH");
    ::unsetenv("ALSA_CONFIG_DIR");
    fs::create_directories(root_ / "etc");
    if (GetParam()) std::ofstream(root_ / "etc/asound.conf") << "pcm.!default null\n";
    // A copy of its own, which no other test of this process can have loaded.
    fs::copy_file(TOLBRIX_ALSA_STUB, library_);
  }

  tolbrix::testing::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
  std::string library_ = (root_ / (GetParam() ? "configured.so" : "unconfigured.so")).string();
};

TEST_P(AlsaLoadingTest, LoadsTheLibraryOnlyWhereItsConfigurationIs) {
  ASSERT_EQ(::dlopen(library_.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  {
    MachineDevices devices(library_.c_str(), root_.c_str());
    const std::atomic<bool> cancelled = true;  // no other device: only ALSA is looked at
    devices.mayOpen();
    EXPECT_EQ(devices.open(cancelled), nullptr) << "the stand-in opens nothing";
  }
  void* loaded = ::dlopen(library_.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(loaded != nullptr, GetParam());
  if (loaded != nullptr) ::dlclose(loaded);
}

INSTANTIATE_TEST_SUITE_P(Configurations, AlsaLoadingTest, ::testing::Bool(), [](const auto& param) {
  return param.param ? "Configured" : "NothingConfigured";
});

// Whether the sound thread starts at all, in a session without a terminal, so without a bell: only
// where ALSA is configured or an event device could be the PC speaker.
struct MachineCase {
  const char* name;
  bool alsaConfigured;
  bool inputDevices;
  bool mayOpen;
  friend void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }
};

class MayOpenTest : public ::testing::TestWithParam<MachineCase> {};

TEST_P(MayOpenTest, OnlyWhereSomethingCouldPlay) {
  const tolbrix::testing::ScratchFolder scratch;
  const fs::path root = scratch.path();
  if (GetParam().alsaConfigured) {
    fs::create_directories(root / "etc");
    std::ofstream(root / "etc/asound.conf") << "pcm.!default null\n";
  }
  if (GetParam().inputDevices) fs::create_directories(root / "dev/input");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    ::unsetenv("ALSA_CONFIG_PATH");
    ::unsetenv("ALSA_CONFIG_DIR");
    MachineDevices devices(TOLBRIX_ALSA_STUB, root.c_str());
    ::_exit(devices.mayOpen() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const bool mayOpen = WEXITSTATUS(status) == 1;
  EXPECT_EQ(mayOpen, GetParam().mayOpen)
      << (mayOpen ? "a sound thread starts" : "no sound thread starts");
}

INSTANTIATE_TEST_SUITE_P(Machines, MayOpenTest,
                         ::testing::Values(MachineCase{"Nothing", false, false, false},
                                           MachineCase{"EventDevices", false, true, true},
                                           MachineCase{"AlsaConfigured", true, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolbrix::sound
