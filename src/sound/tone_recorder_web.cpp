/*
 * Passes each queued tone straight to the page and keeps nothing here.
 */
#include "sound/tone_recorder_web.h"

#include "platform/page_calls_web.h"

namespace tolbrix::sound {

void ToneRecorder::queueTone(std::int16_t frequency, float ticks) {
  tolbrix_tone(frequency, ticks);
}

}  // namespace tolbrix::sound
