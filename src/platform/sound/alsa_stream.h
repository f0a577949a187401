#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/sound/alsa_library.h"
#include "platform/sound/steady_time.h"

namespace tolbrix::platform::sound {

// The system's default playback device, mono 16-bit, opened so that no call waits on the device:
// every wait is a bounded poll. Used from one thread at a time.
class AlsaStream {
 public:
  // Null when the device cannot be opened or does not take the format.
  static std::unique_ptr<AlsaStream> openDefault(std::unique_ptr<const AlsaLibrary> library);

  AlsaStream(std::unique_ptr<const AlsaLibrary> library, AlsaPcm* pcm, unsigned rate);
  AlsaStream(const AlsaStream&) = delete;
  AlsaStream& operator=(const AlsaStream&) = delete;
  ~AlsaStream();

  [[nodiscard]] unsigned rate() const { return rate_; }
  // Writes all of `samples` unless `cancelled` turns true. False when the device has failed, or
  // has taken nothing for `kStallLimit`: it is then of no further use.
  bool write(std::span<const std::int16_t> samples, const std::atomic<bool>& cancelled);
  // A device holding less than a full buffer does not start on its own.
  void startIfWaiting();
  // Waits until what was written has sounded, but not past `deadline`, then stops.
  void playOut(SteadyTime deadline);
  // Stops at once, dropping what has not sounded, and gets ready for more.
  void drop();

  static constexpr unsigned kRate = 48000;
  static constexpr unsigned kLatencyMicroseconds = 100'000;
  static constexpr std::chrono::milliseconds kStallLimit{1000};

 private:
  bool recover(long error);

  std::unique_ptr<const AlsaLibrary> library_;
  AlsaPcm* pcm_;
  unsigned rate_;
};

}  // namespace tolbrix::platform::sound
