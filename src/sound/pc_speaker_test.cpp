#include "sound/pc_speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
class IsToneDeviceTest : public ::testing::TestWithParam<std::function<int()>> {};

TEST_P(IsToneDeviceTest, RefusesWhatIsNotATonePlayingInputDevice) {
  const int fd = GetParam()();
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(isToneDevice(fd));
  ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    NotSpeakers, IsToneDeviceTest,
    ::testing::Values([] { return ::fileno(std::tmpfile()); },                   // a regular file
                      [] { return ::open("/dev/null", O_WRONLY | O_CLOEXEC); },  // no ioctls
                      [] {                                                       // a pipe
                        std::array<int, 2> ends{};
                        if (::pipe(ends.data()) != 0) return -1;
                        ::close(ends[0]);
                        return ends[1];
                      }));

TEST(PcSpeakerTest, WritesEachToneAndTurnsOffWhenQuietAndWhenDestroyed) {
  Pipe pipe;
  {
    PcSpeaker speaker(pipe.releaseWriteEnd());
    speaker.sound(1000);
    speaker.sound(500);
    speaker.quiet();
  }
  EXPECT_EQ(pipe.tones(), (std::vector<int>{1000, 500, 0, 0}));
}

// In a child process: sounds the speaker, tells the parent, and waits to be killed; a signal
// that does not end it makes it exit with 99.
[[noreturn]] void soundUntilKilled(int speakerFd) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  PcSpeaker speaker(speakerFd);
  speaker.sound(1000);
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

TEST(SpeakerSignalChainTest, TheHandlerFoundBeforeStillRunsAfterTheSpeakerIsOff) {
  Pipe pipe;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGTERM, exitSeven);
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

TEST(SpeakerSignalChainTest, ClosingPutsBackTheHandlerFoundAtOpening) {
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
      PcSpeaker speaker(pipe.ends[1]);
      speaker.sound(1000);
      char byte = 0;
      while (::read(go.ends[0], &byte, 1) < 0) {
      }
      speaker.sound(500);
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
