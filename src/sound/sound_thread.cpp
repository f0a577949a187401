#include "sound/sound_thread.h"

#include <signal.h>

#include <algorithm>
#include <mutex>

namespace tolbrix::sound {

SoundThread::~SoundThread() {
  if (abandoned_) {
    const std::lock_guard lock(mutex_);
    while (!done()) changed_.wait(mutex_);
  } else if (started_) {
    {
      // finish was not called: nothing more is to sound.
      const std::lock_guard lock(mutex_);
      closing_ = true;
      dropped_ = true;
      deadline_ = clock_.now();
      changed_.notifyAll();
    }
    ::pthread_join(thread_, nullptr);
  }
}

void SoundThread::startThread() {
  // Blocked here, every signal stays blocked on the new thread from its first instruction on.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  started_ = ::pthread_create(&thread_, nullptr, &SoundThread::run, this) == 0;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!started_) state_ = State::silent;
}

bool SoundThread::begin() {
  // Until the thread starts, nothing else reads the state.
  if (!started_ && state_ == State::opening) {
    if (!opener_.mayOpen()) {
      state_ = State::silent;
      return false;
    }
    const std::lock_guard lock(mutex_);
    startThread();
  }
  if (!started_) return false;
  const std::lock_guard lock(mutex_);
  return state_ == State::opening || state_ == State::playing;
}

void SoundThread::play(const ScheduledTone& tone) {
  const std::lock_guard lock(mutex_);
  if (!started_ || done()) return;
  if (count_ == kCapacity) {
    // The thread is still opening the output: the oldest tone is past by now anyway.
    first_ = (first_ + 1) % kCapacity;
    --count_;
  }
  tones_[(first_ + count_++) % kCapacity] = tone;
  changed_.notifyAll();
}

void SoundThread::drop() {
  const std::lock_guard lock(mutex_);
  count_ = 0;
  if (!started_) return;
  dropWanted_ = true;
  dropped_ = true;
  changed_.notifyAll();
}

// Waits, with mutex_ held, while `busy()` holds, for at most `budget` of time awake: a slice that
// took far longer than asked was spent stopped (SIGSTOP, Ctrl-Z) and counts as one, so that a run
// continued after a stop still gives the thread its time.
template <typename Busy>
void SoundThread::waitAwake(Time budget, Busy busy) {
  constexpr Time kSlice = std::chrono::milliseconds(20);
  Time counted{};
  while (busy() && counted < budget) {
    const Time before = platform::monotonicNow();
    changed_.waitUntil(mutex_, before + std::min(kSlice, budget - counted));
    counted += std::min(platform::monotonicNow() - before, 2 * kSlice);
  }
}

bool SoundThread::awaitOpened(Time budget) {
  const std::lock_guard lock(mutex_);
  waitAwake(budget, [this] { return state_ == State::opening; });
  return state_ == State::playing;
}

void SoundThread::finish(Time deadline, Time grace) {
  if (!started_) return;
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    deadline_ = deadline;
    changed_.notifyAll();
    waitAwake(grace, [this] { return !done(); });
    abandoned_ = !done();
    if (abandoned_) {
      // Whatever it is doing when it comes back, it is to stop.
      cancelled_ = true;
      dropped_ = true;
    }
  }
  if (abandoned_) {
    ::pthread_detach(thread_);
  } else {
    ::pthread_join(thread_, nullptr);
    started_ = false;
  }
}

void* SoundThread::run(void* self) {
  static_cast<SoundThread*>(self)->serve();
  return nullptr;
}

void SoundThread::end(State state) {
  const std::lock_guard lock(mutex_);
  state_ = state;
  count_ = 0;
  changed_.notifyAll();
}

void SoundThread::serve() {
  ToneOutput* output = opener_.open(cancelled_);
  if (output == nullptr || cancelled_) {
    opener_.close();
    end(State::silent);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    state_ = State::playing;
    changed_.notifyAll();
  }
  Pacer pacer(clock_, dropped_);
  playAll(*output, pacer);
  output->finish(deadline_, pacer);
  opener_.close();
  end(State::ended);
}

// Returns once closing with nothing left to play; deadline_ is then set.
void SoundThread::playAll(ToneOutput& output, Pacer& pacer) {
  mutex_.lock();
  for (;;) {
    while (count_ == 0 && !closing_ && !dropWanted_) changed_.wait(mutex_);
    if (dropWanted_) {
      dropWanted_ = false;
      dropped_ = false;
      mutex_.unlock();
      output.silence();
      mutex_.lock();
      continue;
    }
    if (count_ == 0) break;
    const ScheduledTone tone = tones_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    changed_.notifyAll();
    mutex_.unlock();
    output.play(tone, pacer);
    mutex_.lock();
  }
  mutex_.unlock();
}

}  // namespace tolbrix::sound
