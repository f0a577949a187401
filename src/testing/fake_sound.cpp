/*
 * Records what a tone device is told, under a mutex so that a test can read it while another
 * thread plays, and hands that device out in the ways an opener may behave. Late and stuck
 * openings wait on the fake clock, so they count among its waiting threads. The free functions
 * build the samples and tones that tests expect.
 */
#include "testing/fake_sound.h"

#include <chrono>
#include <functional>

namespace tolbrix::testing {

void RecordingDevice::play(const sound::ScheduledTone& tone, sound::CancellableSleep& sleep) {
  const std::lock_guard lock(mutex_);
  calls_.push_back("play " + std::to_string(tone.frequency));
  played_.push_back(tone);
  if (sleep.cancelled()) ++cutShortPlays_;
}

void RecordingDevice::finish(platform::Time deadline, sound::CancellableSleep& sleep) {
  {
    // The lock ends before the sleep below, so the record can be read and silence() called while
    // finish blocks.
    const std::lock_guard lock(mutex_);
    calls_.emplace_back("finish");
    deadline_ = deadline;
  }
  if (finishTakesUntilTheDeadline) sleep.clock.sleepUntil(deadline);
}

void RecordingDevice::silence() {
  const std::lock_guard lock(mutex_);
  calls_.emplace_back("silence");
}

std::vector<std::string> RecordingDevice::calls() {
  const std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<sound::ScheduledTone> RecordingDevice::played() {
  const std::lock_guard lock(mutex_);
  return played_;
}

platform::Time RecordingDevice::finishDeadline() {
  const std::lock_guard lock(mutex_);
  return deadline_;
}

int RecordingDevice::cutShortPlays() {
  const std::lock_guard lock(mutex_);
  return cutShortPlays_;
}

sound::ToneDevice* FakeOpener::open(const std::atomic<bool>& /*cancelled*/) {
  ++opens_;
  switch (opening_) {
    case Opening::device:
      return &device;
    case Opening::late:
      clock_->sleepUntil(openAt_);
      return &device;
    case Opening::stuck: {
      const std::function<bool()> released = [this] { return released_.load(); };
      clock_->waitUntil(released);
      return nullptr;
    }
    case Opening::nothing:
    case Opening::nothingAtAll:
      break;
  }
  return nullptr;
}

void FakeOpener::release() {
  // Set before the waiters are woken, since they test it on waking; in the other order a stuck
  // open could go on waiting.
  released_ = true;
  if (clock_ != nullptr) clock_->releaseWaiters();
}

std::vector<std::int16_t> squareWave(std::int16_t frequency, unsigned rate, std::int64_t count) {
  std::vector<std::int16_t> samples;
  for (std::int64_t i = 0; i < count; ++i)
    samples.push_back(sound::squareSample(frequency, rate, i));
  return samples;
}

std::vector<std::int16_t> badDateSamplesAfter30Milliseconds() {
  constexpr unsigned kRate = 48000;
  std::vector<std::int16_t> samples(30 * kRate / 1000, 0);
  // 2 ticks are 2 / 18.2 * 48000 = 5274.7 samples and 4 ticks 10549.5 (10549.45), each rounded to
  // the nearest whole one. Both waves start from index 0, so the second begins with its own rising
  // edge.
  const std::vector<std::int16_t> high = squareWave(1000, kRate, 5275);
  const std::vector<std::int16_t> low = squareWave(500, kRate, 10549);
  samples.insert(samples.end(), high.begin(), high.end());
  samples.insert(samples.end(), low.begin(), low.end());
  return samples;
}

sound::ScheduledTone scheduledTone(std::int16_t frequency, float ticks, sound::Time start) {
  // Worked out in seconds as a double, then cut down to whole units of sound::Time: 2 ticks last
  // about 109.9 ms.
  const auto length = std::chrono::duration_cast<sound::Time>(
      std::chrono::duration<double>(static_cast<double>(ticks) / 18.2));
  return {frequency, ticks, start, start + length};
}

}  // namespace tolbrix::testing
