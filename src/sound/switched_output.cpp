#include "sound/switched_output.h"

#include <algorithm>

namespace tolbrix::sound {

void SwitchedOutput::play(const ScheduledTone& tone, Pacer& pacer) {
  if (!pacer.sleepUntil(tone.start)) return;
  switch_.sound(tone.frequency);
  lastEnd_ = tone.end;
}

void SwitchedOutput::finish(Time deadline, Pacer& pacer) {
  pacer.sleepUntil(std::min(lastEnd_, deadline));
  switch_.quiet();
}

}  // namespace tolbrix::sound
