#include "sound/alsa_output.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "sound/square_wave.h"
#include "sound/tone_queue.h"

namespace tolbrix::sound {
namespace {

// ALSA reports through this instead of standard error; a machine without a sound card is normal.
void ignoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

constexpr int kPollMilliseconds = 20;
constexpr std::size_t kChunkSamples = 2048;
// Write errors in a row that recovering does not cure.
constexpr int kErrorLimit = 3;

}  // namespace

AlsaPcm* AlsaOutput::openDefault(const AlsaLibrary& library) {
  library.errorSetHandler(ignoreAlsaError);
  AlsaPcm* pcm = nullptr;
  if (library.open(&pcm, "default", alsa::kStreamPlayback, alsa::kOpenNonBlocking) < 0) {
    pcm = nullptr;
  } else if (library.setParams(pcm, alsa::kFormatS16LittleEndian, alsa::kAccessReadWriteInterleaved,
                               1, kRate, 1, kLatencyMicroseconds) < 0) {
    library.close(pcm);
    pcm = nullptr;
  }
  if (pcm == nullptr) library.configUpdateFreeGlobal();
  return pcm;
}

AlsaOutput::~AlsaOutput() {
  library_.close(pcm_);
  library_.configUpdateFreeGlobal();
}

bool AlsaOutput::recover(long error) {
  return library_.recover(pcm_, static_cast<int>(error), 1) >= 0;
}

void AlsaOutput::startIfWaiting() {
  // A device holding less than a full buffer does not start on its own.
  if (library_.state(pcm_) == alsa::kStatePrepared) library_.start(pcm_);
}

bool AlsaOutput::write(std::span<const std::int16_t> samples, CancellableSleep& sleep) {
  int errors = 0;
  while (!samples.empty() && !sleep.cancelled()) {
    const AlsaSignedFrames written =
        library_.writeInterleaved(pcm_, samples.data(), samples.size());
    if (written > 0) {
      samples = samples.subspan(static_cast<std::size_t>(written));
      errors = 0;
      continue;
    }
    if (written < 0 && written != -EAGAIN && (!recover(written) || ++errors == kErrorLimit)) {
      return false;
    }
    const int ready = library_.wait(pcm_, kPollMilliseconds);
    if (ready < 0 && (!recover(ready) || ++errors == kErrorLimit)) return false;
  }
  return true;
}

bool AlsaOutput::writeTone(std::int16_t frequency, std::int64_t samples, CancellableSleep& sleep) {
  std::array<std::int16_t, kChunkSamples> chunk{};
  for (std::int64_t done = 0; done < samples && !sleep.cancelled();) {
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(samples - done, static_cast<std::int64_t>(chunk.size())));
    for (std::size_t i = 0; i < count; ++i) {
      chunk[i] = squareSample(frequency, kRate, done + static_cast<std::int64_t>(i));
    }
    if (!write(std::span(chunk).first(count), sleep)) return false;
    done += static_cast<std::int64_t>(count);
  }
  return true;
}

void AlsaOutput::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (failed_) return;
  if (startsFresh_) {
    // The first tone starts at the player's next tick, as the other outputs hear it.
    const Time lead = std::clamp(tone.start - sleep.now(), Time{}, ToneQueue::kTick);
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(lead);
    failed_ = !writeTone(0, microseconds.count() * kRate / 1'000'000, sleep);
    startsFresh_ = false;
  }
  failed_ = failed_ || !writeTone(tone.frequency, toneSampleCount(tone.ticks, kRate), sleep);
  if (!failed_) startIfWaiting();
}

void AlsaOutput::finish(Time deadline, CancellableSleep& sleep) {
  if (failed_) return;
  startIfWaiting();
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

void AlsaOutput::silence() {
  library_.drop(pcm_);
  library_.prepare(pcm_);
  startsFresh_ = true;
  failed_ = false;
}

}  // namespace tolbrix::sound
