/*
 * Switches a device as each tone starts; a cancelled wait changes neither it nor lastEnd_.
 */
#include "sound/switched_device.h"

namespace tolbrix::sound {

void SwitchedDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (!sleep.until(tone.start)) return;
  set_(device_, tone.frequency);
  lastEnd_ = tone.end;
}

}  // namespace tolbrix::sound
