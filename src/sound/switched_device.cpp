#include "sound/switched_device.h"

#include <algorithm>

namespace tolbrix::sound {

void SwitchedDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (!sleep.until(tone.start)) return;
  set_(device_, tone.frequency);
  lastEnd_ = tone.end;
}

void SwitchedDevice::finish(Time deadline, CancellableSleep& sleep) {
  sleep.until(std::min(lastEnd_, deadline));
  set_(device_, 0);
}

void SwitchedDevice::silence() {
  set_(device_, 0);
  lastEnd_ = {};  // nothing sounds any more that finish would have to wait for
}

}  // namespace tolbrix::sound
