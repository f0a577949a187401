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
  const Time lastEnd = schedule_.lastEnd();
  // Until the tones' end, unless the thread finds meanwhile that nothing can sound.
  if (thread_.awaitOpened(lastEnd - clock_.now())) clock_.sleepUntil(lastEnd);
  thread_.finish(std::max(lastEnd, clock_.now()) + kGrace, kGrace);
  schedule_.clear();
}

}  // namespace tolbrix::sound
