#include "testing/fakes.h"

#include <algorithm>

namespace tolbrix::testing {

void FakeConsole::printText(std::string_view text) {
  bytes_.append(text);
  if (log_ != nullptr) log_->add("print " + std::string(text));
}

void FakeConsole::flush() {}

void FakeClock::sleepUntil(platform::ToneTime when) {
  sleeps_.push_back(when);
  now_ = std::max(now_, when);
}

void FakeToneOutput::play(const platform::ScheduledTone& tone) {
  log_->add("play " + std::to_string(tone.frequency) + " Hz " + std::to_string(tone.ticks) +
            " ticks");
}

void FakeToneOutput::silence() {
  log_->add("silence");
}

void FakeToneOutput::drain(platform::ToneTime /*deadline*/) {
  log_->add("drain");
}

void FakeTerminal::awaitKey() {
  log_->add("await key");
}

}  // namespace tolbrix::testing
