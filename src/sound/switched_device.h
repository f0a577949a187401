#pragma once

#include <algorithm>
#include <cstdint>

#include "sound/tone_device.h"

namespace tolbrix::sound {

// A device that sounds one frequency until told otherwise (a speaker, a bell): set at each tone's
// start, on the clock, and to 0 Hz after the last. The devices differ only in what setting writes.
class SwitchedDevice final : public ToneDevice {
 public:
  // Sets the device behind `device` to `frequency` Hz; 0 is quiet (a pause, or the end).
  using Set = void (*)(int device, std::int16_t frequency);

  SwitchedDevice(int device, Set set) : device_(device), set_(set) {}

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  void finish(Time deadline, CancellableSleep& sleep) override {
    sleep.until(std::min(lastEnd_, deadline));
    set_(device_, 0);
  }
  void silence() override {
    set_(device_, 0);
    lastEnd_ = {};  // nothing sounds any more that finish would have to wait for
  }

 private:
  int device_;
  Set set_;
  Time lastEnd_{};
};

}  // namespace tolbrix::sound
