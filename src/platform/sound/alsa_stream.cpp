/*
 * Opens the default playback device for mono 16-bit samples and writes to it without blocking,
 * polling in short waits so that a cancel or a deadline is noticed soon. Errors other than a full
 * buffer go through ALSA's recovery, and a write fails only if that fails or no sample is taken
 * for too long. The stream owns both the device handle and the library, and closes the handle
 * while the library is still there to call.
 */
#include "platform/sound/alsa_stream.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace tolbrix::platform::sound {
namespace {

// ALSA reports through this instead of standard error; a machine without a sound card is normal.
void ignoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

constexpr int kPollMilliseconds = 20;

}  // namespace

std::unique_ptr<AlsaStream> AlsaStream::openDefault(std::unique_ptr<const AlsaLibrary> library) {
  library->errorSetHandler(ignoreAlsaError);
  AlsaPcm* pcm = nullptr;
  if (library->open(&pcm, "default", alsa::kStreamPlayback, alsa::kOpenNonBlocking) < 0) {
    library->configUpdateFreeGlobal();
    return nullptr;
  }
  if (library->setParams(pcm, alsa::kFormatS16LittleEndian, alsa::kAccessReadWriteInterleaved, 1,
                         kRate, 1, kLatencyMicroseconds) < 0) {
    library->close(pcm);
    library->configUpdateFreeGlobal();
    return nullptr;
  }
  return std::make_unique<AlsaStream>(std::move(library), pcm, kRate);
}

AlsaStream::AlsaStream(std::unique_ptr<const AlsaLibrary> library, AlsaPcm* pcm, unsigned rate)
    : library_(std::move(library)), pcm_(pcm), rate_(rate) {}

AlsaStream::~AlsaStream() {
  library_->close(pcm_);
  library_->configUpdateFreeGlobal();
}

// ALSA can bring the stream back after an interruption, an underrun or a suspend; other errors
// come back negative. The last argument keeps it from printing messages.
bool AlsaStream::recover(long error) {
  return library_->recover(pcm_, static_cast<int>(error), 1) >= 0;
}

bool AlsaStream::write(std::span<const std::int16_t> samples, const std::atomic<bool>& cancelled) {
  auto lastProgress = std::chrono::steady_clock::now();
  while (!samples.empty() && !cancelled) {
    const AlsaSignedFrames written =
        library_->writeInterleaved(pcm_, samples.data(), samples.size());
    if (written > 0) {
      samples = samples.subspan(static_cast<std::size_t>(written));
      lastProgress = std::chrono::steady_clock::now();
      continue;
    }
    if (written < 0 && written != -EAGAIN && !recover(written)) return false;
    // Only accepted samples count as progress, so a device that keeps failing and recovering ends
    // here too.
    if (std::chrono::steady_clock::now() - lastProgress > kStallLimit) return false;
    const int ready = library_->wait(pcm_, kPollMilliseconds);
    if (ready < 0 && !recover(ready)) return false;
  }
  return true;
}

void AlsaStream::startIfWaiting() {
  // ALSA starts by itself only when enough samples are queued, so a short tone could otherwise sit
  // in the buffer unheard.
  if (library_->state(pcm_) == alsa::kStatePrepared) library_->start(pcm_);
}

void AlsaStream::playOut(SteadyTime deadline) {
  startIfWaiting();
  while (std::chrono::steady_clock::now() < deadline) {
    const int state = library_->state(pcm_);
    if (state != alsa::kStateRunning && state != alsa::kStateDraining) break;
    AlsaSignedFrames queued = 0;
    if (library_->delay(pcm_, &queued) < 0 || queued <= 0) break;
    // At 48000 samples a second, 480 queued give a sleep of 10 ms; 4800 would give 100 ms, cut to
    // 20 so that state and deadline are checked again.
    const auto untilEmpty =
        std::chrono::microseconds(queued * 1'000'000L / static_cast<long>(rate_));
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(
        untilEmpty, std::chrono::milliseconds(kPollMilliseconds)));
  }
  // Non-blocking, so this only hands over what plugins still hold (a file plugin flushes here).
  library_->drain(pcm_);
}

void AlsaStream::drop() {
  library_->drop(pcm_);
  // A dropped stream takes no samples until it is prepared again.
  library_->prepare(pcm_);
}

}  // namespace tolbrix::platform::sound
