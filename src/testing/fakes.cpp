/*
 * Turns calls on the fakes into log events and decides which characters count as printable.
 */
#include "testing/fakes.h"

namespace tolbrix::testing {

void FakeOutput::flush() {
  // After "ab" is flushed and "c" printed, this logs "flush c"; with nothing new it logs nothing.
  if (log_ != nullptr && flushed_ < bytes_.size()) log_->add("flush " + bytes_.substr(flushed_));
  flushed_ = bytes_.size();
}

bool FakeNameCharacters::printable(char32_t character) {
  const bool c1Control = character >= 0x80 && character <= 0x9F;
  return !c1Control && hidden_.find(character) == std::u32string::npos;
}

int FakeOutput::close() {
  flush();
  closed_ = true;
  return failure_;
}

void FakeTones::queueTone(std::int16_t frequency, float ticks) {
  log_->add("tone " + std::to_string(frequency) + " " + std::to_string(static_cast<int>(ticks)));
}

}  // namespace tolbrix::testing
