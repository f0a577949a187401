#include "platform/sound/timed_tone_output.h"

#include <pthread.h>
#include <signal.h>

#include "platform/sound/steady_time.h"

namespace tolbrix::platform::sound {

TimedToneOutput::TimedToneOutput(std::unique_ptr<ToneSwitch> toneSwitch)
    : switch_(std::move(toneSwitch)), timer_([this] { run(); }) {}

TimedToneOutput::~TimedToneOutput() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  timer_.join();
  switch_->quiet();
}

void TimedToneOutput::play(const ScheduledTone& tone) {
  const std::lock_guard lock(mutex_);
  queue_.push_back(tone);
  changed_.notify_all();
}

void TimedToneOutput::silence() {
  const std::lock_guard lock(mutex_);
  queue_.clear();
  frontStarted_ = false;
  sounding_ = false;
  switch_->quiet();
  changed_.notify_all();
}

void TimedToneOutput::drain(ToneTime deadline) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, steadyTime(deadline), [this] { return queue_.empty() && !sounding_; });
}

void TimedToneOutput::run() {
  // Signals go to the main thread only, so a handler never interrupts a switch half done.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!queue_.empty()) {
      stepQueue(lock);
    } else {
      if (sounding_) {
        switch_->quiet();
        sounding_ = false;
        changed_.notify_all();
      }
      changed_.wait(lock);
    }
  }
}

// Called with a tone at the front: starts it when its time has come, drops it when it has ended,
// and otherwise waits for whichever is next.
void TimedToneOutput::stepQueue(std::unique_lock<std::mutex>& lock) {
  const ScheduledTone& front = queue_.front();
  const ToneTime now = SteadyToneClock{}.now();
  if (!frontStarted_ && now >= front.start) {
    switch_->sound(front.frequency);
    frontStarted_ = true;
    sounding_ = true;
  } else if (frontStarted_ && now >= front.end) {
    queue_.pop_front();
    frontStarted_ = false;
  } else {
    changed_.wait_until(lock, steadyTime(frontStarted_ ? front.end : front.start));
  }
}

}  // namespace tolbrix::platform::sound
