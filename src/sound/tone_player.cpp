#include "sound/tone_player.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace tolbrix::sound {

TonePlayer::~TonePlayer() {
  if (threadState_ == ThreadState::running) {
    stop();
    drop();
    close(clock_.now());
    sleepAwake(clock_, kGrace, [this] { return isDone(); });  // a test clock moves on meanwhile
  }
  if (hasThread()) soundThread_.join();
}

void TonePlayer::queueTone(std::int16_t frequency, float ticks) {
  if (ticks == 0.0F) return drop();
  if (threadState_ == ThreadState::none && sound_ == Sound::opening && !opener_.mayOpen()) {
    sound_ = Sound::silent;
  }
  if (isDone()) return;
  Time now = clock_.now();
  Time ready{};
  {
    const std::lock_guard lock(mutex_);
    ready = queue_.readyAt(now);
  }
  if (ready > now) {
    clock_.sleepUntil(ready);
    now = clock_.now();
  }
  {
    const std::lock_guard lock(mutex_);
    queue_.add(frequency, ticks, now);
  }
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
  sound_ = Sound::silent;
}

void TonePlayer::drop() {
  const std::lock_guard lock(mutex_);
  queue_.clear(clock_.now());
  if (!hasThread()) return;
  silenceWanted_ = true;
  cutShort_ = true;
}

void TonePlayer::close(Time deadline) {
  const std::lock_guard lock(mutex_);
  closeBy_ = deadline;
}

// Whatever the thread is doing, it is to end: it is no longer waited for.
void TonePlayer::stop() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
  cutShort_ = true;
}

void TonePlayer::finish() {
  if (!hasThread()) return;
  Time lastEnd{};
  {
    const std::lock_guard lock(mutex_);
    lastEnd = queue_.lastEnd();
  }
  sleepAwake(clock_, lastEnd - clock_.now(), [this] { return sound_ != Sound::opening; });
  if (sound_ == Sound::playing) clock_.sleepUntil(lastEnd);
  close(std::max(lastEnd, clock_.now()) + kGrace);
  if (!sleepAwake(clock_, kGrace + 2 * kSlice, [this] { return isDone(); })) {
    stop();
    threadState_ = ThreadState::abandoned;
    return;
  }
  soundThread_.join();
  threadState_ = ThreadState::joined;
}

void* TonePlayer::serve() {
  ToneDevice* device = opener_.open(stopping_);
  const bool opened = device != nullptr && !stopping_;
  if (opened) {
    sound_ = Sound::playing;
    CancellableSleep sleep{clock_, cutShort_};
    device->finish(playAll(*device, sleep), sleep);
  }
  opener_.close();
  sound_ = opened ? Sound::ended : Sound::silent;
  clock_.threadEnds();
  return nullptr;
}

// Returns the deadline once closing with nothing left to play.
Time TonePlayer::playAll(ToneDevice& device, CancellableSleep& sleep) {
  for (;;) {
    const Task task = nextTask();
    switch (task.kind) {
      case Task::Kind::silence:
        device.silence();
        break;
      case Task::Kind::play:
        device.play(task.tone, sleep);
        break;
      case Task::Kind::finish:
        return task.deadline;
      case Task::Kind::wait:
        sleep.until(sleep.now() + kSlice);
        break;
    }
  }
}

TonePlayer::Task TonePlayer::nextTask() {
  const std::lock_guard lock(mutex_);
  if (std::exchange(silenceWanted_, false)) {
    cutShort_ = stopping_.load();
    return {Task::Kind::silence};
  }
  if (const std::optional<ScheduledTone> tone = queue_.take()) return {Task::Kind::play, *tone};
  if (closeBy_) return {Task::Kind::finish, {}, *closeBy_};
  return {Task::Kind::wait};
}

}  // namespace tolbrix::sound
