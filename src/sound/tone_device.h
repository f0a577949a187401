#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <utility>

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

// The length of a tone in samples at `rate`, to the nearest, halves up. Lengths are never negative,
// so truncating and looking at the fraction does it; std::llround would make every run load libm.
constexpr std::int64_t toneSampleCount(float ticks, unsigned rate) {
  const double exact = static_cast<double>(ticks) * rate / frame::kTicksPerSecond;
  const auto whole = static_cast<std::int64_t>(exact);
  return exact - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// Sample `index` of a square wave of `frequency` Hz starting at its rising edge; 0 Hz is silence.
constexpr std::int16_t squareSample(std::int16_t frequency, unsigned rate, std::int64_t index) {
  constexpr std::int16_t kAmplitude = 32767 / 4;  // heard, and far from clipping after mixing
  if (frequency == 0) return 0;
  // Counting half periods in whole numbers keeps every period exact over a tone of any length.
  const std::int64_t halfPeriods = 2 * index * frequency / static_cast<std::int64_t>(rate);
  return halfPeriods % 2 == 0 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
}

// The samples at one rate for a device that keeps its own time and hands them on in chunks: each
// tone a square wave from its rising edge, right after the one before; the first after silence led
// in by silence up to its start, at most a tick, to sound on the tick as on the other devices.
class ToneSamples {
 public:
  explicit ToneSamples(unsigned rate) : rate_(rate) {}

  // `tone` comes next, from its first sample, and after silence its lead-in from `now` comes
  // first; what was left of the tone before is given up.
  void begin(const ScheduledTone& tone, Time now) {
    leadIn_ = 0;
    if (std::exchange(afterSilence_, false)) {
      const Time lead = std::clamp(tone.start - now, Time{}, kTick);
      const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(lead);
      leadIn_ = microseconds.count() * rate_ / 1'000'000;
    }
    frequency_ = tone.frequency;
    next_ = 0;
    length_ = toneSampleCount(tone.ticks, rate_);
  }
  // Fills the front of `room` with what comes next and returns that part, short at the tone's end.
  std::span<std::int16_t> fill(std::span<std::int16_t> room) {
    std::size_t filled = 0;
    for (; filled < room.size() && leadIn_ > 0; ++filled, --leadIn_) room[filled] = 0;
    for (; filled < room.size() && next_ < length_; ++filled) {
      room[filled] = squareSample(frequency_, rate_, next_++);
    }
    return room.first(filled);
  }
  [[nodiscard]] bool done() const { return leadIn_ == 0 && next_ == length_; }
  // The device went quiet: the next tone is led in again.
  void restart() { afterSilence_ = true; }

 private:
  unsigned rate_;
  bool afterSilence_ = true;
  std::int64_t leadIn_ = 0;  // silent samples still to give before the tone
  std::int16_t frequency_ = 0;
  std::int64_t next_ = 0;  // the tone's next sample
  std::int64_t length_ = 0;
};

}  // namespace tolbrix::sound
