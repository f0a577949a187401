#pragma once

#include <chrono>

#include "frame/tone_session.h"
#include "platform/clock.h"
#include "report/speaker.h"
#include "sound/sound_thread.h"
#include "sound/tone_schedule.h"

namespace tolbrix::sound {

// The tone queue: the report's speaker and the frame's end of the tones. Requests are scheduled
// on the clock (see ToneSchedule) and played by the sound thread, which opens the output when the
// first tone is requested, so that a run without tones pays nothing and a request never waits
// for a device. When nothing can sound, nobody waits for the tones.
class TonePlayer final : public report::Speaker, public frame::ToneSession {
 public:
  TonePlayer(platform::Clock& clock, OutputOpener& opener)
      : clock_(clock), schedule_(clock), thread_(clock, opener) {}

  // Waits until the last tone's end, then lets the output finish, giving up on it kGrace later
  // (in time awake: a stop does not use it up).
  void finish() override;
  // Whether finish gave up on a sound thread stuck in the sound library; the process must then
  // end with _exit, which leaves the thread behind.
  [[nodiscard]] bool abandoned() const { return thread_.abandoned(); }

  // How long beyond the tones' end the run waits for a device; within half a second of it.
  static constexpr Time kGrace = std::chrono::milliseconds(400);

 protected:
  void queueTone(std::int16_t frequency, float ticks) override;

 private:
  platform::Clock& clock_;
  ToneSchedule schedule_;
  SoundThread thread_;
};

}  // namespace tolbrix::sound
