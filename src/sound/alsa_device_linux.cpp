#include "sound/alsa_device_linux.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

namespace tolbrix::sound {
namespace {

// ALSA reports through this instead of standard error; a machine without a sound card is normal.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr int kPollMilliseconds = 20;
constexpr std::size_t kChunkSamples = 2048;
constexpr int kErrorLimit = 3;  // write errors in a row that recovering does not cure

// A device holding less than a full buffer does not start on its own.
void startIfWaiting(const AlsaLibrary& library, AlsaPcm* pcm) {
  if (library.state(pcm) == alsa::kStatePrepared) library.start(pcm);
}

bool write(const AlsaLibrary& library, AlsaPcm* pcm, std::span<const std::int16_t> samples,
           CancellableSleep& sleep) {
  int errors = 0;
  const auto cured = [&](long error) {
    return library.recover(pcm, static_cast<int>(error), 1) >= 0 && ++errors < kErrorLimit;
  };
  while (!samples.empty() && !sleep.cancelled()) {
    const AlsaSignedFrames written = library.writeInterleaved(pcm, samples.data(), samples.size());
    if (written > 0) {
      samples = samples.subspan(static_cast<std::size_t>(written));
      errors = 0;
      continue;
    }
    if (written < 0 && written != -EAGAIN && !cured(written)) return false;
    const int ready = library.wait(pcm, kPollMilliseconds);
    if (ready < 0 && !cured(ready)) return false;
  }
  return true;
}

}  // namespace

AlsaPcm* AlsaDevice::openDefault(const AlsaLibrary& library) {
  library.errorSetHandler(ignoreAlsaError);
  AlsaPcm* pcm = nullptr;
  if (library.open(&pcm, "default", alsa::kStreamPlayback, alsa::kOpenNonBlocking) >= 0) {
    if (library.setParams(pcm, alsa::kFormatS16LittleEndian, alsa::kAccessReadWriteInterleaved, 1,
                          kRate, 1, kLatencyMicroseconds) >= 0) {
      return pcm;
    }
    library.close(pcm);
  }
  library.configUpdateFreeGlobal();
  return nullptr;
}

AlsaDevice::~AlsaDevice() {
  library_.close(pcm_);
  library_.configUpdateFreeGlobal();
}

void AlsaDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (failed_) return;
  samples_.begin(tone, sleep.now());
  std::array<std::int16_t, kChunkSamples> chunk{};
  while (!failed_ && !samples_.done() && !sleep.cancelled()) {
    failed_ = !write(library_, pcm_, samples_.fill(chunk), sleep);
  }
  if (!failed_) startIfWaiting(library_, pcm_);
}

void AlsaDevice::finish(Time deadline, CancellableSleep& sleep) {
  if (failed_) return;
  startIfWaiting(library_, pcm_);
  while (sleep.now() < deadline && !sleep.cancelled()) {
    const int state = library_.state(pcm_);
    if (state != alsa::kStateRunning && state != alsa::kStateDraining) break;
    AlsaSignedFrames queued = 0;
    if (library_.delay(pcm_, &queued) < 0 || queued <= 0) break;
    const Time untilEmpty = std::chrono::microseconds(queued * 1'000'000L / long{kRate});
    sleep.until(std::min(deadline, sleep.now() + std::min(untilEmpty, kSlice)));
  }
  // Non-blocking, so this only hands over what plugins still hold (a file plugin flushes here).
  library_.drain(pcm_);
}

void AlsaDevice::silence() {
  library_.drop(pcm_);
  library_.prepare(pcm_);
  samples_.restart();
  failed_ = false;
}

}  // namespace tolbrix::sound
