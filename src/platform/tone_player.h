#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sound_tone.h"

namespace tolbrix::platform {

using ToneTime = std::chrono::nanoseconds;

// Monotonic time, as the tone player's periodic timer sees it.
class ToneClock {
 public:
  ToneClock() = default;
  ToneClock(const ToneClock&) = delete;
  ToneClock& operator=(const ToneClock&) = delete;
  virtual ~ToneClock() = default;

  virtual ToneTime now() = 0;
  virtual void sleepUntil(ToneTime when) = 0;
};

struct ScheduledTone {
  std::int16_t frequency;  // 0 is a silent pause
  float ticks;             // the length as requested, for devices that count samples
  ToneTime start;
  ToneTime end;
};

// Where tones become sound. Tones are handed over in order, each starting where the one before
// ended; an output plays them in the background and never blocks for long.
class ToneOutput {
 public:
  ToneOutput() = default;
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;
  virtual ~ToneOutput() = default;

  // False when nothing can sound: the player then neither paces requests nor waits at the end.
  [[nodiscard]] virtual bool audible() const = 0;
  virtual void play(const ScheduledTone& tone) = 0;
  // Stops at once and drops whatever has not sounded yet.
  virtual void silence() = 0;
  // Waits until everything handed over has sounded, but not past `deadline`.
  virtual void drain(ToneTime deadline) = 0;
};

// Opens the output when the first tone is requested, so that a run without tones pays nothing.
using ToneOutputOpener = std::function<std::unique_ptr<ToneOutput>()>;

// The tone queue. Its periodic timer ticks 18.2 times a second, counted on the clock from 0; a
// tone requested while nothing sounds starts at the next tick, so that a second request made at
// once still finds the first one waiting and returns at once. A request made while a tone sounds
// waits until that tone is about to end (its last tick), then queues after the last tone.
class TonePlayer final : public SoundTone {
 public:
  TonePlayer(ToneClock& clock, ToneOutputOpener openOutput);
  ~TonePlayer() override;

  // Speaker silent, queue empty, room for `kNoteCapacity` tones reserved (this may throw
  // std::bad_alloc).
  void reset();
  // Lets every queued tone play to its end, then stops and closes the output.
  void finish();

  static constexpr ToneTime kTick =
      std::chrono::duration_cast<ToneTime>(std::chrono::duration<double>(1.0 / kTicksPerSecond));
  static constexpr std::size_t kNoteCapacity = 32;
  // How long finish waits for a device beyond the tones' own end before giving up on it.
  static constexpr ToneTime kDrainGrace = std::chrono::seconds(1);

 protected:
  void queueTone(std::int16_t frequency, float ticks) override;

 private:
  ToneOutput* output();
  void dropFinished(ToneTime now);
  [[nodiscard]] static ToneTime nextTick(ToneTime now);
  void stop();

  ToneClock& clock_;
  ToneOutputOpener openOutput_;
  std::unique_ptr<ToneOutput> output_;
  bool opened_ = false;
  ToneTime lastEnd_{};
  std::vector<ScheduledTone> queue_;  // front first; a handful of tones at most
};

// Nothing can sound here: tones are dropped and nobody waits for them.
class SilentOutput final : public ToneOutput {
 public:
  [[nodiscard]] bool audible() const override { return false; }
  void play(const ScheduledTone& /*tone*/) override {}
  void silence() override {}
  void drain(ToneTime /*deadline*/) override {}
};

// CLOCK_MONOTONIC.
class SteadyToneClock final : public ToneClock {
 public:
  ToneTime now() override;
  void sleepUntil(ToneTime when) override;
};

}  // namespace tolbrix::platform
