/*
 * Queues tones as samples and lets one feeder thread pass them to the stream. Callers change the
 * queue and the flags under one mutex and wake the feeder, which handles a wanted drop first, then
 * queued samples, then a drain. The lock is released around the calls that may take long, so that
 * callers need not wait for the device; `cancelWrite_` is atomic because a write reads it without
 * the lock.
 */
#include "platform/sound/alsa_output.h"

#include <algorithm>
#include <array>

namespace tolbrix::platform::sound {
namespace {

constexpr std::size_t kChunkSamples = 2048;

}  // namespace

// The class declares `feeder_` last, so the thread starts only once the fields it uses are
// initialized; `pending_` in turn needs `stream_` set before it.
AlsaOutput::AlsaOutput(std::unique_ptr<AlsaStream> stream)
    : stream_(std::move(stream)), pending_(stream_->rate()), feeder_([this] { feed(); }) {}

AlsaOutput::~AlsaOutput() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    cancelWrite_ = true;
  }
  changed_.notify_all();
  feeder_.join();
}

void AlsaOutput::play(const ScheduledTone& tone) {
  const std::lock_guard lock(mutex_);
  if (failed_) return;
  drained_ = false;
  if (startsFresh_) {
    // The first tone starts at the player's next tick, as the other outputs hear it.
    const ToneTime lead =
        std::clamp(tone.start - SteadyToneClock{}.now(), ToneTime{}, TonePlayer::kTick);
    // A lead of 10 ms at 48000 samples a second gives 10000 * 48000 / 1000000 = 480 samples of
    // silence; a start already past gives none.
    const auto leadMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(lead);
    pending_.push(0, leadMicroseconds.count() * stream_->rate() / 1'000'000);
    startsFresh_ = false;
  }
  pending_.push(tone.frequency, toneSampleCount(tone.ticks, stream_->rate()));
  changed_.notify_all();
}

void AlsaOutput::silence() {
  const std::lock_guard lock(mutex_);
  pending_.clear();
  startsFresh_ = true;
  dropWanted_ = true;
  cancelWrite_ = true;
  changed_.notify_all();
}

void AlsaOutput::drain(ToneTime deadline) {
  std::unique_lock lock(mutex_);
  drainBy_ = steadyTime(deadline);
  changed_.notify_all();
  changed_.wait_until(lock, *drainBy_, [this] { return drained_ || failed_; });
}

void AlsaOutput::feed() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (dropWanted_) {
      // Both flags are cleared under the lock, before the drop: a silence() that arrives during it
      // sets them again and gets a drop of its own.
      dropWanted_ = false;
      cancelWrite_ = false;
      lock.unlock();
      stream_->drop();
      lock.lock();
    } else if (!pending_.empty() && !failed_) {
      failed_ = !writeSome(lock);
      if (failed_) pending_.clear();
      changed_.notify_all();
    } else if (drainBy_ && !drained_ && !failed_) {
      playOut(lock);
    } else {
      changed_.wait(lock);
    }
  }
}

bool AlsaOutput::writeSome(std::unique_lock<std::mutex>& lock) {
  std::array<std::int16_t, kChunkSamples> chunk{};
  const std::size_t count = pending_.pull(chunk);
  const bool last = pending_.empty();
  lock.unlock();
  const bool written = stream_->write(std::span(chunk).first(count), cancelWrite_);
  if (written && last) stream_->startIfWaiting();
  lock.lock();
  return written;
}

void AlsaOutput::playOut(std::unique_lock<std::mutex>& lock) {
  const SteadyTime deadline = *drainBy_;
  lock.unlock();
  stream_->playOut(deadline);
  lock.lock();
  drained_ = true;
  changed_.notify_all();
}

}  // namespace tolbrix::platform::sound
