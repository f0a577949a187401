#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sound/alsa_library.h"
#include "sound/tone_output.h"

// Stand-ins for the sound devices: an output that records what it is told, an opener that gives
// it (or nothing, or never returns), and the sound library over a device that keeps its samples.
namespace tolbrix::testing {

// Records each call, with the tone's frequency and times: "play 1000", "finish", "silence".
class RecordingOutput final : public sound::ToneOutput {
 public:
  void play(const sound::ScheduledTone& tone, sound::Pacer& pacer) override;
  void finish(platform::Time deadline, sound::Pacer& pacer) override;
  void silence() override;

  [[nodiscard]] std::vector<std::string> calls();
  [[nodiscard]] std::vector<sound::ScheduledTone> played();
  [[nodiscard]] platform::Time finishDeadline();

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<sound::ScheduledTone> played_;
  platform::Time deadline_{};
};

// What FakeOpener does: gives its output, finds none, never returns, or says at once that
// nothing can sound.
enum class Opening { output, nothing, stuck, nothingAtAll };

class FakeOpener final : public sound::OutputOpener {
 public:
  explicit FakeOpener(Opening opening = Opening::output) : opening_(opening) {}
  ~FakeOpener() override { release(); }

  bool mayOpen() override { return opening_ != Opening::nothingAtAll; }
  sound::ToneOutput* open(const std::atomic<bool>& cancelled) override;
  void close() override { ++closes_; }
  // Lets a stuck open return.
  void release();

  RecordingOutput output;
  [[nodiscard]] int opens() const { return opens_; }
  [[nodiscard]] int closes() const { return closes_; }

 private:
  Opening opening_;
  std::atomic<int> opens_ = 0;
  std::atomic<int> closes_ = 0;
  std::mutex mutex_;
  std::condition_variable releasedChanged_;
  bool released_ = false;
};

// One fake playback device behind fakeAlsaLibrary(); reset it before each test.
struct FakeAlsaDevice {
  std::vector<std::int16_t> samples;  // everything written, in order
  std::vector<std::string> calls;     // "open", "start", "drain", "drop", "close", ...
  int state = sound::alsa::kStatePrepared;
  long framesPerWrite = 1 << 30;  // how much one write takes at most
  long queued = 0;                // what delay reports
  bool openFails = false;
};
FakeAlsaDevice& fakeAlsaDevice();
sound::AlsaLibrary fakeAlsaLibrary();

}  // namespace tolbrix::testing
