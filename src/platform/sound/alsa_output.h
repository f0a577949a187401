#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sound/alsa_stream.h"
#include "platform/sound/square_wave.h"
#include "platform/tone_player.h"

namespace tolbrix::platform::sound {

// Tones as a square wave on the default audio device. A feeder thread writes the samples, so
// that a request returns at once whatever the device's buffer holds.
class AlsaOutput final : public ToneOutput {
 public:
  explicit AlsaOutput(std::unique_ptr<AlsaStream> stream);
  ~AlsaOutput() override;

  [[nodiscard]] bool audible() const override { return true; }
  void play(const ScheduledTone& tone) override;
  void silence() override;
  void drain(ToneTime deadline) override;

 private:
  void feed();
  bool writeSome(std::unique_lock<std::mutex>& lock);
  void playOut(std::unique_lock<std::mutex>& lock);

  std::unique_ptr<AlsaStream> stream_;
  std::mutex mutex_;
  std::condition_variable changed_;
  SampleQueue pending_;
  bool startsFresh_ = true;  // the next tone follows silence, not another tone
  bool dropWanted_ = false;
  bool failed_ = false;
  bool drained_ = false;
  bool quit_ = false;
  std::optional<SteadyTime> drainBy_;
  std::atomic<bool> cancelWrite_ = false;
  std::thread feeder_;
};

}  // namespace tolbrix::platform::sound
