/*
 * Finds an input device that takes tones and switches it by writing sound events to its
 * descriptor. Each candidate path is opened first and checked on the open descriptor, so the
 * device checked is the one later written to. The descriptor then belongs to a PcSpeaker, which
 * keeps the ending signals armed with it until destroyed.
 */
#include "platform/sound/pc_speaker.h"

#include <fcntl.h>
#include <glob.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>

#include "platform/sound/speaker_signals.h"

namespace tolbrix::platform::sound {
namespace {

// Fixed places only: the speaker's own name from udev, then any event device, each checked.
constexpr std::array kSpeakerPatterns{"/dev/input/by-path/*-event-spkr", "/dev/input/event*"};

template <std::size_t bits>
bool reportsBit(int fd, unsigned eventType, unsigned bit) {
  // Rounded up to whole bytes. EV_SND is bit 18, so it is read from byte 2, bit 2.
  std::array<unsigned char, (bits + CHAR_BIT - 1) / CHAR_BIT> mask{};
  if (::ioctl(fd, EVIOCGBIT(eventType, mask.size()), mask.data()) < 0) return false;
  const unsigned byte = mask.at(bit / CHAR_BIT);
  return (byte >> (bit % CHAR_BIT) & 1U) != 0;
}

int openToneDevice(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (isToneDevice(fd)) return fd;
  ::close(fd);
  return -1;
}

int findToneDevice(const char* pattern) {
  glob_t found{};
  int fd = -1;
  if (::glob(pattern, 0, nullptr, &found) == 0) {
    // glob sorts by name, so event10 is tried before event2; the first match ends the search.
    for (std::size_t i = 0; i < found.gl_pathc && fd < 0; ++i)
      fd = openToneDevice(found.gl_pathv[i]);
  }
  ::globfree(&found);
  return fd;
}

}  // namespace

bool isToneDevice(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  // Type 0 asks for the supported event types, EV_SND for the codes within it.
  return reportsBit<EV_CNT>(fd, 0, EV_SND) && reportsBit<SND_CNT>(fd, EV_SND, SND_TONE);
}

PcSpeaker::PcSpeaker(int fd) : fd_(fd) {
  armSpeakerSignals(fd_);
}

PcSpeaker::~PcSpeaker() {
  // Off while a signal is still handled; closed only after disarming, since the handler writes to
  // this descriptor.
  writeSpeakerTone(fd_, 0);
  disarmSpeakerSignals();
  ::close(fd_);
}

void PcSpeaker::sound(std::int16_t frequency) {
  // Writes nothing once a signal has disarmed the speaker.
  writeArmedSpeakerTone(frequency);
}

void PcSpeaker::quiet() {
  writeSpeakerTone(fd_, 0);
}

std::unique_ptr<PcSpeaker> openPcSpeaker() {
  for (const char* pattern : kSpeakerPatterns) {
    if (const int fd = findToneDevice(pattern); fd >= 0) return std::make_unique<PcSpeaker>(fd);
  }
  return nullptr;
}

}  // namespace tolbrix::platform::sound
