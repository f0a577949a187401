#include "sound/tone_player.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace tolbrix::sound {

TonePlayer::~TonePlayer() {
  if (!started_) return;
  if (!abandoned_) {
    cancelled_ = true;
    drop();
    close(clock_.now());
    sleepAwake(clock_, kGrace, [this] { return isDone(); });  // a test clock moves on meanwhile
  }
  ::pthread_join(thread_, nullptr);
}

void TonePlayer::queueTone(std::int16_t frequency, float ticks) {
  if (ticks == 0.0F) return drop();
  if (!started_ && state_ == State::opening && !opener_.mayOpen()) state_ = State::silent;
  if (isDone()) return;
  mutex_.lock();
  Time now = clock_.now();
  if (const Time ready = queue_.readyAt(now); ready > now) {
    mutex_.unlock();
    clock_.sleepUntil(ready);
    mutex_.lock();
    now = clock_.now();
  }
  queue_.add(frequency, ticks, now);
  mutex_.unlock();
  if (started_) return;
  // Counted before it starts, so that a test's clock never runs ahead of it.
  clock_.threadStarts();
  const auto run = [](void* self) { return static_cast<TonePlayer*>(self)->serve(); };
  started_ = startThread(thread_, run, this, kStackBytes);
  if (started_) return;
  clock_.threadEnds();
  state_ = State::silent;
}

void TonePlayer::drop() {
  const std::lock_guard lock(mutex_);
  queue_.clear(clock_.now());
  dropped_ = dropWanted_ = started_;
}

void TonePlayer::close(Time deadline) {
  const std::lock_guard lock(mutex_);
  deadline_ = deadline;
}

void TonePlayer::finish() {
  if (!started_) return;
  mutex_.lock();
  const Time lastEnd = queue_.lastEnd();
  mutex_.unlock();
  sleepAwake(clock_, lastEnd - clock_.now(), [this] { return state_ != State::opening; });
  if (state_ == State::playing) clock_.sleepUntil(lastEnd);
  close(std::max(lastEnd, clock_.now()) + kGrace);
  abandoned_ = !sleepAwake(clock_, kGrace + 2 * kSlice, [this] { return isDone(); });
  if (abandoned_) {
    // Whatever it is doing when it comes back, it is to stop.
    dropped_ = cancelled_ = true;
    return;
  }
  ::pthread_join(thread_, nullptr);
  started_ = false;
}

void* TonePlayer::serve() {
  ToneOutput* output = opener_.open(cancelled_);
  const bool opened = output != nullptr && !cancelled_;
  if (opened) {
    state_ = State::playing;
    CancellableSleep sleep(clock_, dropped_);
    output->finish(playAll(*output, sleep), sleep);
  }
  opener_.close();
  state_ = opened ? State::ended : State::silent;
  clock_.threadEnds();
  return nullptr;
}

// Returns the deadline once closing with nothing left to play.
Time TonePlayer::playAll(ToneOutput& output, CancellableSleep& sleep) {
  for (;;) {
    mutex_.lock();
    const bool silence = std::exchange(dropWanted_, false);
    if (silence) dropped_ = false;
    const std::optional<ScheduledTone> tone = silence ? std::nullopt : queue_.take();
    const std::optional<Time> deadline = deadline_;
    mutex_.unlock();
    if (silence) output.silence();
    if (tone) output.play(*tone, sleep);
    if (silence || tone) continue;
    if (deadline) return *deadline;
    sleep.until(sleep.now() + kSlice);
  }
}

}  // namespace tolbrix::sound
