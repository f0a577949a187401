#include "testing/fakes.h"

#include <algorithm>

namespace tolbrix::testing {

void FakeOutput::flush() {
  if (log_ != nullptr && flushed_ < bytes_.size()) log_->add("flush " + bytes_.substr(flushed_));
  flushed_ = bytes_.size();
}

int FakeOutput::close() {
  flush();
  closed_ = true;
  return failure_;
}

void FakeTones::queueTone(std::int16_t frequency, float ticks) {
  log_->add("tone " + std::to_string(frequency) + " " + std::to_string(static_cast<int>(ticks)));
}

platform::Time FakeClock::now() {
  const std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::sleepUntil(platform::Time when) {
  const std::lock_guard lock(mutex_);
  sleeps_.push_back(when);
  now_ = std::max(now_, when);
}

void FakeClock::advance(platform::Time by) {
  const std::lock_guard lock(mutex_);
  now_ += by;
}

std::vector<platform::Time> FakeClock::sleeps() {
  const std::lock_guard lock(mutex_);
  return sleeps_;
}

}  // namespace tolbrix::testing
