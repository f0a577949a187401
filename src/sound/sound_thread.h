#pragma once

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstddef>

#include "platform/clock.h"
#include "sound/thread_sync.h"
#include "sound/tone_output.h"

namespace tolbrix::sound {

// The thread that opens the output and plays the tones, started with the first tone. Every signal
// is blocked on it: a write of the sound library into a closed pipe cannot end the run, and the
// main thread alone handles the signals that end or stop the process. Opening may take long or
// never end (a sound server that does not answer, a configuration that does not end), so the
// caller never waits for it beyond a deadline.
class SoundThread {
 public:
  SoundThread(platform::Clock& clock, OutputOpener& opener) : clock_(clock), opener_(opener) {}
  // Joins the thread; one that was abandoned is first waited for (the process ends with _exit
  // before this can happen).
  ~SoundThread();
  SoundThread(const SoundThread&) = delete;
  SoundThread& operator=(const SoundThread&) = delete;

  // Starts the thread unless it runs: false when nothing can sound (the opener says so, or the
  // thread cannot be started, or it found no output).
  bool begin();
  // Hands `tone` over, once begin has been called.
  void play(const ScheduledTone& tone);
  // Drops what has not sounded and silences the output.
  void drop();
  // Waits while the output is being opened, at most `budget` of time awake; true when one plays.
  bool awaitOpened(Time budget);
  // Nothing more follows: the output sounds out until `deadline`, and the thread ends. Waits for
  // that at most `grace` of time awake; a thread still busy then is abandoned. Time spent stopped
  // does not count, so that a run continued after a stop still lets its output finish.
  void finish(Time deadline, Time grace);

  [[nodiscard]] bool started() const { return started_; }
  // finish gave up on the thread: the process must end with _exit, leaving it behind.
  [[nodiscard]] bool abandoned() const { return abandoned_; }

  // Tones handed over but not yet taken by the thread; beyond, the oldest is dropped.
  static constexpr std::size_t kCapacity = 32;

 private:
  enum class State { opening, playing, silent, ended };

  static void* run(void* self);
  void serve();
  void startThread();
  void playAll(ToneOutput& output, Pacer& pacer);
  void end(State state);
  template <typename Busy>
  void waitAwake(Time budget, Busy busy);
  [[nodiscard]] bool done() const { return state_ == State::silent || state_ == State::ended; }

  platform::Clock& clock_;
  OutputOpener& opener_;
  pthread_t thread_{};
  bool started_ = false;
  bool abandoned_ = false;

  // Shared with the thread, under mutex_.
  Mutex mutex_;
  Condition changed_;
  State state_ = State::opening;
  std::array<ScheduledTone, kCapacity> tones_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool dropWanted_ = false;
  bool closing_ = false;
  Time deadline_{};
  std::atomic<bool> dropped_ = false;  // cuts the thread's waits short
  std::atomic<bool> cancelled_ = false;
};

}  // namespace tolbrix::sound
