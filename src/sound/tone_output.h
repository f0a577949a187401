#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace tolbrix::sound {

using platform::Time;

struct ScheduledTone {
  std::int16_t frequency;  // 0 is a silent pause
  float ticks;             // the length as requested, for devices that count samples
  Time start;
  Time end;
};

// The sound thread's waits: on the clock, and cut short once the player has dropped its tones.
class Pacer {
 public:
  Pacer(platform::Clock& clock, const std::atomic<bool>& dropped)
      : clock_(clock), dropped_(dropped) {}

  Time now() { return clock_.now(); }
  [[nodiscard]] bool dropped() const { return dropped_.load(); }
  // Sleeps until `when`; false, early, once the tones have been dropped.
  bool sleepUntil(Time when);

  // How often a long wait looks whether the tones have been dropped.
  static constexpr Time kSlice = std::chrono::milliseconds(10);

 private:
  platform::Clock& clock_;
  const std::atomic<bool>& dropped_;
};

// Where tones become sound. Driven by the sound thread alone, one tone after another, each
// starting where the one before ended.
class ToneOutput {
 public:
  ToneOutput() = default;
  ToneOutput(const ToneOutput&) = delete;
  ToneOutput& operator=(const ToneOutput&) = delete;
  virtual ~ToneOutput() = default;

  // Sounds `tone` from its start: a device that keeps time is given its samples at once, a
  // switch is set when the tone starts.
  virtual void play(const ScheduledTone& tone, Pacer& pacer) = 0;
  // Nothing more follows: lets what was handed over sound out, but not past `deadline`, and then
  // goes quiet.
  virtual void finish(Time deadline, Pacer& pacer) = 0;
  // Goes quiet at once, dropping what has not sounded yet.
  virtual void silence() = 0;
};

// Finds the output that will play the tones; runs on the sound thread, where it may take long.
class OutputOpener {
 public:
  OutputOpener() = default;
  OutputOpener(const OutputOpener&) = delete;
  OutputOpener& operator=(const OutputOpener&) = delete;
  virtual ~OutputOpener() = default;

  // Whether anything could sound at all, told at once without opening a device, on the caller's
  // thread: when nothing could, no sound thread is started.
  virtual bool mayOpen() = 0;
  // The first output that can sound, or null; stops looking once `cancelled` is set. The output
  // stays the opener's until close.
  virtual ToneOutput* open(const std::atomic<bool>& cancelled) = 0;
  virtual void close() = 0;
};

}  // namespace tolbrix::sound
