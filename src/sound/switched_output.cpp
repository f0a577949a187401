#include "sound/switched_output.h"

#include <algorithm>

namespace tolbrix::sound {

void SwitchedOutput::play(const ScheduledTone& tone, Pacer& pacer) {
  if (!pacer.sleepUntil(tone.start)) return;
  switch_.sound(tone.frequency);
  lastEnd_ = tone.end;
}

void SwitchedOutput::silence() {
  switch_.quiet();
  lastEnd_ = {};  // nothing sounds any more that finish would have to wait for
}

void SwitchedOutput::finish(Time deadline, Pacer& pacer) {
  pacer.sleepUntil(std::min(lastEnd_, deadline));
  switch_.quiet();
}

}  // namespace tolbrix::sound
