#include "sound/machine_devices_linux.h"

#include <fcntl.h>
#include <glob.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>

namespace tolbrix::sound {
namespace {

// Fixed places only: the speaker's own name from udev, then any event device, each checked.
constexpr std::array kSpeakerPatterns{"/dev/input/by-path/*-event-spkr", "/dev/input/event*"};

// The open speaker, or -1. The hooks run in a signal handler on the main thread, while the sound
// thread writes tones and may be closing the speaker:
//  - silenced keeps tones off from a signal's turning the speaker off until the run continues;
//  - toneBeingWritten makes the hook write its 0 after a tone write it crossed;
//  - hooksRunning keeps the speaker open until a hook that read its descriptor is done.
std::atomic<int> armedFd{-1};
std::atomic<bool> silenced{false};
std::atomic<bool> toneBeingWritten{false};
std::atomic<int> hooksRunning{0};

// Sets the speaker behind `fd` to `frequency` Hz, 0 for off. Async-signal-safe.
void writeSpeakerTone(int fd, int frequency) {
  const input_event event{{}, EV_SND, SND_TONE, frequency};
  (void)!::write(fd, &event, sizeof event);
}

void turnOff() {
  ++hooksRunning;
  if (const int fd = armedFd.load(); fd >= 0) {
    silenced = true;
    while (toneBeingWritten.load()) {
    }
    writeSpeakerTone(fd, 0);
  }
  --hooksRunning;
}

int readEventBits(int fd, unsigned type, unsigned char* bits, std::size_t size) {
  return ::ioctl(fd, EVIOCGBIT(type, size), bits);
}

template <std::size_t kBits>
bool reportsBit(int fd, EventBitsReader read, unsigned type, unsigned bit) {
  std::array<unsigned char, (kBits + CHAR_BIT - 1) / CHAR_BIT> mask{};
  if (read(fd, type, mask.data(), mask.size()) < 0) return false;
  return (unsigned{mask[bit / CHAR_BIT]} >> (bit % CHAR_BIT) & 1U) != 0;
}

}  // namespace

void SwitchedDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (!sleep.until(tone.start)) return;
  set_(device_, tone.frequency);
  lastEnd_ = tone.end;
}

bool isToneDevice(int fd, EventBitsReader read) {
  if (read == nullptr) read = &readEventBits;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  return reportsBit<EV_CNT>(fd, read, 0, EV_SND) && reportsBit<SND_CNT>(fd, read, EV_SND, SND_TONE);
}

// Once continued after a stop, the next tone may sound again.
PcSpeaker::PcSpeaker(int fd) : fd_(fd), signals_({&turnOff, [] { silenced = false; }}) {
  silenced = false;
  armedFd = fd_;
}

PcSpeaker::~PcSpeaker() {
  armedFd = -1;
  // A hook on another thread that read the descriptor writes to it before it is closed.
  while (hooksRunning.load() != 0) {
  }
  writeSpeakerTone(fd_, 0);
  ::close(fd_);
}

void PcSpeaker::set(int fd, std::int16_t frequency) {
  // Blocked on this thread, a signal cannot make the hook wait for the write it interrupted; on
  // another thread, the hook waits for the write to end and then turns the speaker off.
  const platform::CaughtSignals::Blocked blocked;
  toneBeingWritten = true;
  if (fd == armedFd.load() && !silenced.load()) writeSpeakerTone(fd, frequency);
  toneBeingWritten = false;
}

int openPcSpeakerDevice() {
  int fd = -1;
  for (const char* pattern : kSpeakerPatterns) {
    glob_t found{};
    if (::glob(pattern, 0, nullptr, &found) == 0) {
      for (std::size_t i = 0; i < found.gl_pathc && fd < 0; ++i) {
        fd = ::open(found.gl_pathv[i], O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && !isToneDevice(fd)) fd = (::close(fd), -1);
      }
    }
    ::globfree(&found);
    if (fd >= 0) break;
  }
  return fd;
}

int openTerminalBell() {
  return ::open("/dev/tty", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void ringBell(int terminal, std::int16_t frequency) {
  if (frequency != 0) (void)!::write(terminal, "\a", 1);
}

bool MachineDevices::mayOpen() {
  alsaMayPlay_ = alsaMayFindADevice(root_);
  const char* input = joinedPath({root_, "/dev/input"});  // where the PC speaker would be
  struct stat status {};
  if (alsaMayPlay_ || (input != nullptr && ::stat(input, &status) == 0)) return true;
  // The bell is then the one device left: kept open for the sound thread.
  if (bell_ < 0) bell_ = openTerminalBell();
  return bell_ >= 0;
}

ToneDevice* MachineDevices::open(const std::atomic<bool>& cancelled) {
  if (!library_ && alsaMayPlay_) library_ = loadAlsaLibrary(alsaLibraryName_);
  AlsaPcm* pcm = library_ ? AlsaDevice::openDefault(*library_) : nullptr;
  if (pcm != nullptr) return &alsa_.emplace(*library_, pcm);
  if (cancelled) return nullptr;
  if (const int fd = openPcSpeakerDevice(); fd >= 0) {
    speaker_.emplace(fd);
    return &switched_.emplace(fd, &PcSpeaker::set);
  }
  if (bell_ < 0) bell_ = openTerminalBell();
  return bell_ < 0 ? nullptr : &switched_.emplace(bell_, &ringBell);
}

void MachineDevices::close() {
  switched_.reset();
  speaker_.reset();
  if (bell_ >= 0) ::close(bell_);
  bell_ = -1;
  alsa_.reset();
}

}  // namespace tolbrix::sound
