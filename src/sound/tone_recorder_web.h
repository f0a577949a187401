#pragma once

#include <cstdint>

#include "frame/speaker.h"
#include "frame/tone_session.h"

namespace tolbrix::sound {

// The tones handed to the page, which plays them through Web Audio after the run: a page cannot
// wait for them, and needs no thread to keep their time.
class ToneRecorder final : public frame::Speaker, public frame::ToneSession {
 public:
  void finish() override {}

 private:
  void queueTone(std::int16_t frequency, float ticks) override;
};

}  // namespace tolbrix::sound
