#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>

#include "frame/speaker.h"
#include "frame/tone_session.h"
#include "platform/clock.h"
#include "sound/tone_device.h"

namespace tolbrix::sound {

// The sound thread and its lock, over each platform's own threads (tone_player_<platform>.cpp):
// they name no system type, so that the player is the same on every platform.

// Room for a system object held in place, its size and alignment checked where it is built.
template <std::size_t kBytes>
class NativeRoom {
 public:
  template <typename T>
  T& make(const T& initial) {
    static_assert(sizeof(T) <= kBytes && alignof(T) <= alignof(std::max_align_t));
    return *::new (bytes_.data()) T(initial);
  }
  template <typename T>
  T& as() {
    return *std::launder(reinterpret_cast<T*>(bytes_.data()));
  }

 private:
  alignas(std::max_align_t) std::array<std::byte, kBytes> bytes_{};
};

// The system's lock: std::mutex reports failures by throwing, and no exception runtime is linked.
// Never destroyed, which neither platform's lock needs a call for.
class Mutex {
 public:
  Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock();
  void unlock();

 private:
  NativeRoom<64> native_;
};

class Thread {
 public:
  // Starts `run(argument)` on a thread of its own with a stack of `stackBytes`, whatever the limit
  // the process runs under, and with no signal delivered to it; false when it cannot be started.
  bool start(void* (*run)(void*), void* argument, std::size_t stackBytes);
  void join();

 private:
  NativeRoom<32> native_;
};

// The tones requested and not yet over, as the note buffer holds them, and when each sounds. A tone
// requested while nothing is queued starts at the next tick (18.2 a second, from 0 on the clock),
// so that a second request made at once still finds it waiting. Later tones follow without a gap.
class ToneQueue {
 public:
  static constexpr std::size_t kCapacity = 32;

  // When a request made at `now` may be queued: at once, unless a tone sounds (then once it is
  // about to end, at its last tick) or the buffer is full (then once its front tone is over).
  [[nodiscard]] Time readyAt(Time now) {
    while (taken_ > front_ && at(front_).end <= now) ++front_;
    if (back_ - front_ == kCapacity) return at(front_).end;
    for (std::size_t i = front_; i < back_; ++i) {
      const ScheduledTone& tone = at(i);
      if (tone.end > now) return tone.start <= now ? std::max(now, tone.end - kTick) : now;
    }
    return now;
  }
  ScheduledTone add(std::int16_t frequency, float ticks, Time now) {
    // Full: the front tone is past by now, over or not handed over while the device is found.
    if (back_ - front_ == kCapacity) taken_ = std::max(taken_, ++front_);
    const Time start = lastEnd_ > now ? lastEnd_ : (now + kTick - Time{1}) / kTick * kTick;
    const auto length = std::chrono::duration_cast<Time>(
        std::chrono::duration<double>(static_cast<double>(ticks) / frame::kTicksPerSecond));
    lastEnd_ = start + length;
    return at(back_++) = {frequency, ticks, start, lastEnd_};
  }
  // The oldest tone not handed over yet; each stays queued until handed over and its time is over.
  std::optional<ScheduledTone> take() {
    if (taken_ == back_) return std::nullopt;
    return at(taken_++);
  }
  // Forgets every tone: nothing is queued from `now` on.
  void clear(Time now) {
    front_ = taken_ = back_;
    lastEnd_ = now;
  }
  // When the last tone ends; `now` of the last clear, or earlier, when nothing is queued.
  [[nodiscard]] Time lastEnd() const { return lastEnd_; }

 private:
  ScheduledTone& at(std::size_t position) { return tones_[position % kCapacity]; }

  std::array<ScheduledTone, kCapacity> tones_{};
  std::size_t front_ = 0;  // positions count every tone queued; the ring holds the last few
  std::size_t taken_ = 0;  // the first position not yet handed to the device
  std::size_t back_ = 0;
  Time lastEnd_{};
};

// The report's speaker and the frame's end of the tones, queued on the clock (see ToneQueue) and
// played by a thread started with the first tone, which opens the device: a run without tones pays
// nothing, and a request never waits for a device. The thread takes no signal, leaving those that
// end or stop the process to the main thread. Opening may never end (a sound server that does not
// answer), so the run waits only up to a deadline. Every wait, on either thread, is on the clock.
class TonePlayer final : public frame::Speaker, public frame::ToneSession {
 public:
  TonePlayer(platform::Clock& clock, DeviceOpener& opener) : clock_(clock), opener_(opener) {}
  // Ends the thread and joins it; an abandoned one once it comes back (_exit ends the run first).
  ~TonePlayer() override;

  // Waits until the last tone's end, unless the thread finds that nothing can sound, then lets the
  // device finish within kGrace, giving up on a thread not ended two slices later, in time awake.
  void finish() override;
  // Whether finish gave up on a thread stuck in the sound library, which only _exit leaves behind.
  [[nodiscard]] bool abandoned() const { return threadState_ == ThreadState::abandoned; }

  // How long beyond the tones' end the run waits for a device; within half a second of it.
  static constexpr Time kGrace = std::chrono::milliseconds(400);
  static constexpr std::size_t kStackBytes = std::size_t{512} * 1024;  // ALSA's parser recurses

 private:
  // The run's side of the sound thread: none before the first tone and once joined, or abandoned
  // while it is stuck in the sound library.
  enum class ThreadState { none, running, abandoned };
  // The thread opens the device, plays, and is done, as is a run in which nothing can sound.
  enum class Sound { opening, playing, done };
  void queueTone(std::int16_t frequency, float ticks) override;
  void startThread();
  template <typename Locked>
  auto locked(Locked locked) {
    const std::lock_guard lock(mutex_);
    return locked();
  }
  void drop();
  void stop();
  [[nodiscard]] bool hasThread() const { return threadState_ != ThreadState::none; }
  [[nodiscard]] bool isDone() const { return sound_ == Sound::done; }

  // The sound thread's.
  void* serve();
  Time playAll(ToneDevice& device, CancellableSleep& sleep);

  platform::Clock& clock_;
  DeviceOpener& opener_;
  Thread soundThread_;
  ThreadState threadState_ = ThreadState::none;  // the run's alone
  std::atomic<Sound> sound_ = Sound::opening;

  // What the run asks of the thread, under mutex_.
  Mutex mutex_;
  ToneQueue queue_;
  bool silenceWanted_ = false;   // a drop, which the thread carries out by silencing the device
  std::optional<Time> closeBy_;  // no more tones: the device finishes by then

  // Read by the thread without the lock, so that it sees them at once; set under the lock.
  // Ends the thread's waits: from a drop until the device is silenced, and for good once stopping.
  std::atomic<bool> cutShort_ = false;
  // The run no longer waits for the thread: opening gives up, and a device found is not played.
  std::atomic<bool> stopping_ = false;
};

}  // namespace tolbrix::sound
