#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/machine_devices_linux.h"

namespace tolbrix::sound {
namespace {

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0); }
  ~Pipe() {
    for (const int fd : ends) {
      if (fd >= 0) ::close(fd);
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int releaseWriteEnd() { return std::exchange(ends[1], -1); }
  void closeWriteEnd() { ::close(releaseWriteEnd()); }

  // The tones written so far; stops at the end of the stream.
  std::vector<int> tones() const {
    std::vector<int> values;
    input_event event{};
    while (::read(ends[0], &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
      EXPECT_EQ(event.type, EV_SND);
      EXPECT_EQ(event.code, SND_TONE);
      values.push_back(event.value);
    }
    return values;
  }
  std::array<int, 2> ends{-1, -1};
};

// Things that are not a speaker and must not be written input events to.
struct NotASpeaker {
  const char* name;
  int (*open)();
  friend void PrintTo(const NotASpeaker& n, std::ostream* os) { *os << n.name; }
};

class IsToneDeviceTest : public ::testing::TestWithParam<NotASpeaker> {};

TEST_P(IsToneDeviceTest, RefusesWhatIsNotATonePlayingInputDevice) {
  const int fd = GetParam().open();
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(isToneDevice(fd));
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    NotSpeakers, IsToneDeviceTest,
    ::testing::Values(NotASpeaker{"RegularFile", [] { return ::fileno(std::tmpfile()); }},
                      NotASpeaker{"NullDevice",  // takes no ioctl
                                  [] { return ::open("/dev/null", O_WRONLY | O_CLOEXEC); }},
                      NotASpeaker{"Pipe",
                                  [] {
                                    std::array<int, 2> ends{};
                                    if (::pipe(ends.data()) != 0) return -1;
                                    ::close(ends[0]);
                                    return ends[1];
                                  }}),
    [](const auto& param) { return std::string(param.param.name); });

// Input devices as their event bits describe them: only one that plays tones is a speaker. The
// bits come from a stand-in for the ioctl, on a character device that takes no ioctl itself.
struct Bits {
  const char* name;
  bool sound;     // reports EV_SND
  bool tone;      // and SND_TONE
  bool bell;      // and SND_BELL
  bool readable;  // the ioctl works at all
  bool speaker;
  friend void PrintTo(const Bits& b, std::ostream* os) { *os << b.name; }
};
const Bits* device = nullptr;

int readFakeBits(int /*fd*/, unsigned type, unsigned char* bits, std::size_t size) {
  if (!device->readable) return -1;
  std::fill(bits, bits + size, 0);
  const auto set = [&](unsigned bit) {
    bits[bit / CHAR_BIT] =
        static_cast<unsigned char>(bits[bit / CHAR_BIT] | 1U << (bit % CHAR_BIT));
  };
  if (type == 0 && device->sound) set(EV_SND);
  if (type == EV_SND && device->tone) set(SND_TONE);
  if (type == EV_SND && device->bell) set(SND_BELL);
  return static_cast<int>(size);
}

class EventBitsTest : public ::testing::TestWithParam<Bits> {};

TEST_P(EventBitsTest, OnlyADeviceThatPlaysTonesIsASpeaker) {
  device = &GetParam();
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(isToneDevice(fd, &readFakeBits), GetParam().speaker);
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Devices, EventBitsTest,
                         ::testing::Values(Bits{"Speaker", true, true, false, true, true},
                                           Bits{"SpeakerWithABell", true, true, true, true, true},
                                           Bits{"BellOnly", true, false, true, true, false},
                                           Bits{"NoSound", false, false, false, true, false},
                                           Bits{"ToneBitWithoutSoundEvents", false, true, false,
                                                true, false},
                                           Bits{"NoEventBits", true, true, false, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PcSpeakerTest, WritesEachToneAndTurnsOffAtTheEndAndWhenDestroyed) {
  Pipe pipe;
  {
    const int fd = pipe.releaseWriteEnd();
    const PcSpeaker speaker(fd);
    PcSpeaker::set(fd, 1000);
    PcSpeaker::set(fd, 500);
    PcSpeaker::set(fd, 0);
  }
  EXPECT_EQ(pipe.tones(), (std::vector<int>{1000, 500, 0, 0}));
}

// In a child process: sounds the speaker, tells the parent, and waits to be killed; a signal
// that does not end it makes it exit with 99.
[[noreturn]] void soundUntilKilled(int speakerFd) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  const PcSpeaker speaker(speakerFd);
  PcSpeaker::set(speakerFd, 1000);
  ::sleep(10);
  ::_exit(99);
}

class SpeakerSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SpeakerSignalTest, AKilledProcessTurnsTheSpeakerOffAndStillDiesOfTheSignal) {
  Pipe pipe;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) soundUntilKilled(pipe.ends[1]);
  pipe.closeWriteEnd();
  input_event first{};
  ASSERT_EQ(::read(pipe.ends[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
  ASSERT_EQ(first.value, 1000);

  ::kill(child, GetParam());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_EQ(pipe.tones(), std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SpeakerSignalTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT,
                                           SIGSEGV, SIGXCPU, SIGVTALRM, SIGRTMIN + 3),
                         [](const auto& param) {
                           const char* name = sigabbrev_np(param.param);
                           return std::string(name != nullptr ? name : "RT") +
                                  std::to_string(param.param);
                         });

void exitSeven(int /*signal*/) {
  ::_exit(7);
}

int speakerInChild = -1;

// Stands for the sound thread, writing a tone after the signal turned the speaker off and before
// the process is gone.
void playThenExitSeven(int signal) {
  PcSpeaker::set(speakerInChild, 500);
  exitSeven(signal);
}

struct ChainedHandler {
  const char* name;
  void (*handler)(int);
  friend void PrintTo(const ChainedHandler& h, std::ostream* os) { *os << h.name; }
};

class SpeakerSignalChainTest : public ::testing::TestWithParam<ChainedHandler> {};

TEST_P(SpeakerSignalChainTest, TheHandlerFoundBeforeStillRunsAfterTheSpeakerIsOffForGood) {
  Pipe pipe;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    speakerInChild = pipe.ends[1];
    ::signal(SIGTERM, GetParam().handler);
    soundUntilKilled(pipe.ends[1]);
  }
  pipe.closeWriteEnd();
  input_event first{};
  ASSERT_EQ(::read(pipe.ends[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));

  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(pipe.tones(), std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Handlers, SpeakerSignalChainTest,
                         ::testing::Values(ChainedHandler{"Exits", exitSeven},
                                           ChainedHandler{"PlaysAToneThenExits",
                                                          playThenExitSeven}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SpeakerHandlerTest, ClosingPutsBackTheHandlerFoundAtOpening) {
  const auto before = ::signal(SIGUSR1, exitSeven);
  Pipe pipe;
  { PcSpeaker speaker(pipe.releaseWriteEnd()); }
  struct sigaction now {};
  ::sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, exitSeven);
  ::signal(SIGUSR1, before);
}

// A stopped run must not leave the speaker sounding; once continued, the next tone sounds.
TEST(SpeakerStopTest, AStopTurnsTheSpeakerOffAndTheNextToneSoundsAfterContinuing) {
  Pipe pipe;
  Pipe go;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, whose parent is in the same session, so that the group is not orphaned:
    // the kernel drops a stop signal sent to an orphaned group, as under a CI runner.
    ::setpgid(0, 0);
    ::signal(SIGTSTP, SIG_DFL);
    {
      const PcSpeaker speaker(pipe.ends[1]);
      PcSpeaker::set(pipe.ends[1], 1000);
      char byte = 0;
      while (::read(go.ends[0], &byte, 1) < 0) {
      }
      PcSpeaker::set(pipe.ends[1], 500);
    }
    ::_exit(0);
  }
  pipe.closeWriteEnd();
  input_event first{};
  ASSERT_EQ(::read(pipe.ends[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
  ::kill(child, SIGTSTP);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  input_event off{};
  ASSERT_EQ(::read(pipe.ends[0], &off, sizeof off), static_cast<ssize_t>(sizeof off));
  EXPECT_EQ(off.value, 0);
  ::kill(child, SIGCONT);
  ASSERT_EQ(::write(go.ends[1], "g", 1), 1);
  go.closeWriteEnd();
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(pipe.tones(), (std::vector<int>{500, 0}));
}

}  // namespace
}  // namespace tolbrix::sound
