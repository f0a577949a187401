#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>

#include "frame/tone_session.h"
#include "platform/clock.h"
#include "report/speaker.h"
#include "sound/thread_sync.h"
#include "sound/tone_output.h"
#include "sound/tone_queue.h"

namespace tolbrix::sound {

// The report's speaker and the frame's end of the tones. Tones are queued on the clock (see
// ToneQueue) and played by a thread of the player's, started with the first tone, which opens the
// output: a run without tones pays nothing, and a request never waits for a device. Every signal
// is blocked on that thread, so that the main thread alone handles those that end or stop the
// process. Opening may take long or never end (a sound server that does not answer), so the run
// never waits for it beyond a deadline. Every wait, on either thread, is on the clock.
class TonePlayer final : public report::Speaker, public frame::ToneSession {
 public:
  TonePlayer(platform::Clock& clock, OutputOpener& opener) : clock_(clock), opener_(opener) {}
  // Ends the thread and joins it; an abandoned one once it comes back (the process ends with
  // _exit before this can happen).
  ~TonePlayer() override;
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;

  // Waits until the last tone's end, unless the thread finds that nothing can sound, then lets
  // the output finish, giving up on the thread kGrace later, in time awake.
  void finish() override;
  // Whether finish gave up on a thread stuck in the sound library; the process must then end
  // with _exit, which leaves the thread behind.
  [[nodiscard]] bool abandoned() const { return abandoned_; }

  // How long beyond the tones' end the run waits for a device; within half a second of it.
  static constexpr Time kGrace = std::chrono::milliseconds(400);
  // Enough for the sound library, which reads its configuration recursively.
  static constexpr std::size_t kStackBytes = std::size_t{512} * 1024;

 protected:
  // Waits first while a tone sounds (until it is about to end) or the queue is full. A length of
  // 0 drops what has not sounded and silences the output.
  void queueTone(std::int16_t frequency, float ticks) override;

 private:
  enum class State { opening, playing, silent, ended };

  void queue(std::int16_t frequency, float ticks);
  void drop();
  void close(Time deadline);
  [[nodiscard]] bool isDone() const { return state_ == State::silent || state_ == State::ended; }
  static void* run(void* self);
  void serve();
  void playAll(ToneOutput& output, CancellableSleep& sleep);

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
  bool closing_ = false;
  Time deadline_{};
};

}  // namespace tolbrix::sound
