#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sound/tone_device.h"
#include "testing/fake_clock.h"
#include "testing/fakes.h"

// Stand-ins for the sound devices: a device that records what it is told, an opener that gives
// it (late, or never, or nothing), and the samples a device should get.
namespace tolbrix::testing {

// Records each call, with the tone's frequency and times: "play 1000", "finish", "silence".
class RecordingDevice final : public sound::ToneDevice {
 public:
  void play(const sound::ScheduledTone& tone, sound::CancellableSleep& sleep) override;
  void finish(platform::Time deadline, sound::CancellableSleep& sleep) override;
  void silence() override;

  [[nodiscard]] std::vector<std::string> calls();
  [[nodiscard]] std::vector<sound::ScheduledTone> played();
  [[nodiscard]] platform::Time finishDeadline();
  // Tones handed over while the device's waits were cut short, which they could not wait out.
  [[nodiscard]] int cutShortPlays();

  // Set before the first tone: finish then blocks until its deadline, as a device's drain may.
  bool finishTakesUntilTheDeadline = false;

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<sound::ScheduledTone> played_;
  platform::Time deadline_{};
  int cutShortPlays_ = 0;
};

// What FakeOpener does: gives its device, gives it once the clock reaches a time, finds none,
// never returns until released, or says at once that nothing can sound.
enum class Opening { device, late, nothing, stuck, nothingAtAll };

class FakeOpener final : public sound::DeviceOpener {
 public:
  // `clock` and `openAt` are for the late and the stuck opening, which wait on the clock.
  explicit FakeOpener(Opening opening, FakeClock* clock = nullptr, platform::Time openAt = {})
      : opening_(opening), clock_(clock), openAt_(openAt) {}
  ~FakeOpener() override { release(); }

  bool mayOpen() override { return opening_ != Opening::nothingAtAll; }
  sound::ToneDevice* open(const std::atomic<bool>& cancelled) override;
  void close() override { ++closes_; }
  // Lets a stuck open return.
  void release();

  RecordingDevice device;
  [[nodiscard]] int opens() const { return opens_; }
  [[nodiscard]] int closes() const { return closes_; }

 private:
  Opening opening_;
  FakeClock* clock_;
  platform::Time openAt_;
  std::atomic<int> opens_ = 0;
  std::atomic<int> closes_ = 0;
  std::atomic<bool> released_ = false;
};

// The samples a device should get for a tone: `count` of a square wave at `rate`, from its rising
// edge.
std::vector<std::int16_t> squareWave(std::int16_t frequency, unsigned rate, std::int64_t count);

// What a device that keeps its own time gets at 48 kHz for a bad date's tones when the first is due
// in 30 ms: 30 ms of silence, then 1000 Hz for 2 ticks (5275 samples) and 500 Hz for 4 (10549).
std::vector<std::int16_t> badDateSamplesAfter30Milliseconds();

// A tone as the player schedules it: `ticks` of 1/18.2 s from `start`.
sound::ScheduledTone scheduledTone(std::int16_t frequency, float ticks, sound::Time start);

}  // namespace tolbrix::testing
