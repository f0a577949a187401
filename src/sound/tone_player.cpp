#include "sound/tone_player.h"

#include <utility>

namespace tolbrix::sound {

TonePlayer::~TonePlayer() {
  if (threadState_ == ThreadState::running) {
    stop();
    drop();
    const Time now = clock_.now();
    locked([&] { closeBy_ = now; });
    sleepAwake(clock_, kGrace, [this] { return isDone(); });  // a test clock moves on meanwhile
  }
  if (hasThread()) soundThread_.join();
}

void TonePlayer::queueTone(std::int16_t frequency, float ticks) {
  if (ticks == 0.0F) return drop();
  if (threadState_ == ThreadState::none && sound_ == Sound::opening && !opener_.mayOpen()) {
    sound_ = Sound::done;
  }
  if (isDone()) return;
  Time now = clock_.now();
  if (const Time ready = locked([&] { return queue_.readyAt(now); }); ready > now) {
    clock_.sleepUntil(ready);
    now = clock_.now();
  }
  locked([&] { queue_.add(frequency, ticks, now); });
  if (threadState_ == ThreadState::none) startThread();
}

void TonePlayer::startThread() {
  // Counted before it starts, so that a test's clock never runs ahead of it.
  clock_.threadStarts();
  const auto run = [](void* self) { return static_cast<TonePlayer*>(self)->serve(); };
  if (soundThread_.start(run, this, kStackBytes)) {
    threadState_ = ThreadState::running;
    return;
  }
  clock_.threadEnds();
  sound_ = Sound::done;
}

void TonePlayer::drop() {
  const std::lock_guard lock(mutex_);
  queue_.clear(clock_.now());
  if (!hasThread()) return;
  silenceWanted_ = true;
  cutShort_ = true;
}

// Whatever the thread is doing, it is to end: it is no longer waited for.
void TonePlayer::stop() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
  cutShort_ = true;
}

void TonePlayer::finish() {
  if (!hasThread()) return;
  const Time lastEnd = locked([this] { return queue_.lastEnd(); });
  sleepAwake(clock_, lastEnd - clock_.now(), [this] { return sound_ != Sound::opening; });
  if (sound_ == Sound::playing) clock_.sleepUntil(lastEnd);
  const Time closeBy = std::max(lastEnd, clock_.now()) + kGrace;
  locked([&] { closeBy_ = closeBy; });
  if (!sleepAwake(clock_, kGrace + 2 * kSlice, [this] { return isDone(); })) {
    stop();
    threadState_ = ThreadState::abandoned;
    return;
  }
  soundThread_.join();
  threadState_ = ThreadState::none;
}

void* TonePlayer::serve() {
  ToneDevice* device = opener_.open(stopping_);
  if (device != nullptr && !stopping_) {
    sound_ = Sound::playing;
    CancellableSleep sleep{clock_, cutShort_};
    device->finish(playAll(*device, sleep), sleep);
  }
  opener_.close();
  sound_ = Sound::done;
  clock_.threadEnds();
  return nullptr;
}

// In this order: silences the device after a drop, plays the next tone, returns the deadline once
// closing with nothing left to play, or waits a slice for one of them.
Time TonePlayer::playAll(ToneDevice& device, CancellableSleep& sleep) {
  for (;;) {
    mutex_.lock();
    const bool silence = std::exchange(silenceWanted_, false);
    if (silence) cutShort_ = stopping_.load();
    const std::optional<ScheduledTone> tone = silence ? std::nullopt : queue_.take();
    const std::optional<Time> closeBy = closeBy_;
    mutex_.unlock();
    if (silence) {
      device.silence();
    } else if (tone) {
      device.play(*tone, sleep);
    } else if (closeBy) {
      return *closeBy;
    } else {
      sleep.until(sleep.now() + kSlice);
    }
  }
}

}  // namespace tolbrix::sound
