#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "frame/speaker.h"
#include "platform/clock.h"

namespace tolbrix::sound {

using platform::Time;

// How often a long wait looks whether it is still wanted.
inline constexpr Time kSlice = std::chrono::milliseconds(10);
// A tick of the system clock: tones start on one.
inline constexpr Time kTick =
    std::chrono::duration_cast<Time>(std::chrono::duration<double>(1.0 / frame::kTicksPerSecond));

// The one way the tones wait: on `clock`, in slices, until `done()` holds or `budget` of time awake
// has passed; returns done(). A slice that took far longer than asked was spent stopped (SIGSTOP,
// Ctrl-Z) and counts as two: a run continued after a stop still gives what it waits for its time.
template <typename Done>
bool sleepAwake(platform::Clock& clock, Time budget, Done done) {
  for (Time counted{}; !done() && counted < budget;) {
    const Time before = clock.now();
    clock.sleepUntil(before + std::min(kSlice, budget - counted));
    counted += std::min(clock.now() - before, 2 * kSlice);
  }
  return done();
}

// The sound thread's waits for the time of a tone, cut short once the tones are dropped.
struct CancellableSleep {
  Time now() { return clock.now(); }
  [[nodiscard]] bool cancelled() const { return dropped.load(); }
  // Sleeps until the clock reaches `when`; false, early, once cancelled.
  bool until(Time when) {
    sleepAwake(clock, when - now(), [&] { return cancelled() || now() >= when; });
    return !cancelled();
  }

  platform::Clock& clock;
  const std::atomic<bool>& dropped;
};

struct ScheduledTone {
  std::int16_t frequency;  // 0 is a silent pause
  float ticks;             // the length as requested, for devices that count samples
  Time start;
  Time end;
};

// Where tones become sound: driven by the sound thread alone, each tone where the one before ended.
class ToneDevice {
 public:
  ToneDevice() = default;
  ToneDevice(const ToneDevice&) = delete;
  ToneDevice& operator=(const ToneDevice&) = delete;
  virtual ~ToneDevice() = default;

  // Sounds `tone` from its start: a device that keeps time gets it at once, a switch as it starts.
  virtual void play(const ScheduledTone& tone, CancellableSleep& sleep) = 0;
  // Nothing more follows: lets what was handed over sound out, up to `deadline`, then goes quiet.
  virtual void finish(Time deadline, CancellableSleep& sleep) = 0;
  // Goes quiet at once, dropping what has not sounded yet.
  virtual void silence() = 0;
};

// Finds the device that will play the tones; runs on the sound thread, where it may take long.
class DeviceOpener {
 public:
  DeviceOpener() = default;
  DeviceOpener(const DeviceOpener&) = delete;
  DeviceOpener& operator=(const DeviceOpener&) = delete;
  virtual ~DeviceOpener() = default;

  // Whether anything could sound, told at once on the caller's thread: if not, no thread starts.
  virtual bool mayOpen() = 0;
  // The first device that can sound, or null once `cancelled`; it is the opener's until close.
  virtual ToneDevice* open(const std::atomic<bool>& cancelled) = 0;
  virtual void close() = 0;
};

}  // namespace tolbrix::sound
