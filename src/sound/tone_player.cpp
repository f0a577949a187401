#include "sound/tone_player.h"

#include <algorithm>

namespace tolbrix::sound {

void TonePlayer::queueTone(std::int16_t frequency, float ticks) {
  if (ticks == 0.0F) {
    schedule_.clear();
    thread_.drop();
    return;
  }
  // The thread first: its start must not eat into the lead-in of the tone scheduled next.
  if (!thread_.begin()) return;
  thread_.play(schedule_.add(frequency, ticks, true));
}

void TonePlayer::finish() {
  if (!thread_.started()) return;
  const Time deadline = std::max(schedule_.lastEnd(), clock_.now()) + kGrace;
  // Nothing to wait for when nothing can sound; the deadline bounds even the opening.
  if (thread_.awaitOpened(deadline)) clock_.sleepUntil(schedule_.lastEnd());
  thread_.finish(deadline);
  schedule_.clear();
}

}  // namespace tolbrix::sound
