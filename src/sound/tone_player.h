#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>

#include "frame/tone_session.h"
#include "platform/clock.h"
#include "report/speaker.h"
#include "sound/thread_sync.h"
#include "sound/tone_output.h"
#include "sound/tone_queue.h"

namespace tolbrix::sound {

// The report's speaker and the frame's end of the tones, queued on the clock (see ToneQueue) and
// played by a thread started with the first tone, which opens the output: a run without tones pays
// nothing, and a request never waits for a device. The thread takes no signal, leaving those that
// end or stop the process to the main thread. Opening may never end (a sound server that does not
// answer), so the run waits only up to a deadline. Every wait, on either thread, is on the clock.
class TonePlayer final : public report::Speaker, public frame::ToneSession {
 public:
  TonePlayer(platform::Clock& clock, OutputOpener& opener) : clock_(clock), opener_(opener) {}
  // Ends the thread and joins it; an abandoned one once it comes back (_exit ends the run first).
  ~TonePlayer() override;

  // Waits until the last tone's end, unless the thread finds that nothing can sound, then lets the
  // output finish within kGrace, giving up on a thread not ended two slices later, in time awake.
  void finish() override;
  // Whether finish gave up on a thread stuck in the sound library, which only _exit leaves behind.
  [[nodiscard]] bool abandoned() const { return abandoned_; }

  // How long beyond the tones' end the run waits for a device; within half a second of it.
  static constexpr Time kGrace = std::chrono::milliseconds(400);
  static constexpr std::size_t kStackBytes = std::size_t{512} * 1024;  // ALSA's parser recurses

 private:
  enum class State { opening, playing, silent, ended };

  // Waits first while a tone sounds (until it is about to end) or the queue is full.
  void queueTone(std::int16_t frequency, float ticks) override;
  void drop();
  void close(Time deadline);
  [[nodiscard]] bool isDone() const { return state_ == State::silent || state_ == State::ended; }
  void* serve();  // the sound thread, returning what its pthread does
  Time playAll(ToneOutput& output, CancellableSleep& sleep);

  platform::Clock& clock_;
  OutputOpener& opener_;
  pthread_t thread_{};
  bool started_ = false;
  bool abandoned_ = false;
  std::atomic<State> state_ = State::opening;
  std::atomic<bool> dropped_ = false;  // cuts the thread's waits short
  std::atomic<bool> cancelled_ = false;

  // Shared with the thread, under mutex_.
  Mutex mutex_;
  ToneQueue queue_;
  bool dropWanted_ = false;
  std::optional<Time> deadline_;  // set once closing
};

}  // namespace tolbrix::sound
