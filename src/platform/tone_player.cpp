/*
 * Turns tone requests into a gapless schedule on a clock and hands each tone to an output opened
 * on demand. A request first drops finished tones, sleeps if the front one is sounding, then
 * starts at the end of the last tone or, with the queue empty, at the next tick. lastEnd_ outlives
 * the queue entries, so finish can still wait for a tone already dropped.
 */
#include "platform/tone_player.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace tolbrix::platform {

TonePlayer::TonePlayer(ToneClock& clock, ToneOutputOpener openOutput)
    : clock_(clock), openOutput_(std::move(openOutput)) {}

TonePlayer::~TonePlayer() {
  stop();
}

void TonePlayer::reset() {
  stop();
  queue_.reserve(kNoteCapacity);
  lastEnd_ = ToneTime{};
}

ToneOutput* TonePlayer::output() {
  if (!opened_) {
    // Set before the opener runs, so an opener that gives null is not called again for each tone;
    // stop() clears it.
    opened_ = true;
    output_ = openOutput_();
  }
  return output_.get();
}

void TonePlayer::dropFinished(ToneTime now) {
  std::erase_if(queue_, [now](const ScheduledTone& tone) { return tone.end <= now; });
}

ToneTime TonePlayer::nextTick(ToneTime now) {
  // Rounds up to a whole tick of about 54.9 ms: 3 ms gives tick 1, while a time exactly on a tick
  // stays there.
  const auto ticks = (now + kTick - ToneTime{1}) / kTick;
  return ticks * kTick;
}

void TonePlayer::queueTone(std::int16_t frequency, float ticks) {
  if (ticks == 0.0F) {
    if (output_) output_->silence();
    queue_.clear();
    lastEnd_ = clock_.now();
    return;
  }
  ToneOutput* device = output();
  if (device == nullptr || !device->audible()) return;

  ToneTime now = clock_.now();
  dropFinished(now);
  if (!queue_.empty() && queue_.front().start <= now) {
    // For a front tone with less than a tick left, max gives now, so the target is never in the
    // past.
    clock_.sleepUntil(std::max(now, queue_.front().end - kTick));
    now = clock_.now();
    dropFinished(now);
  }
  const ToneTime start = queue_.empty() ? nextTick(now) : queue_.back().end;
  const auto length = std::chrono::duration_cast<ToneTime>(
      std::chrono::duration<double>(static_cast<double>(ticks) / kTicksPerSecond));
  queue_.push_back({frequency, ticks, start, start + length});
  lastEnd_ = queue_.back().end;
  device->play(queue_.back());
}

void TonePlayer::finish() {
  if (output_ && output_->audible()) {
    clock_.sleepUntil(lastEnd_);
    output_->drain(std::max(lastEnd_, clock_.now()) + kDrainGrace);
  }
  stop();
}

void TonePlayer::stop() {
  if (output_) output_->silence();
  queue_.clear();
  output_.reset();
  opened_ = false;
}

ToneTime SteadyToneClock::now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

void SteadyToneClock::sleepUntil(ToneTime when) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when);
  const timespec ts{static_cast<time_t>(seconds.count()),
                    static_cast<long>((when - seconds).count())};
  // The deadline is absolute, so a sleep cut short by a signal resumes with the same ts and does
  // not lengthen.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace tolbrix::platform
