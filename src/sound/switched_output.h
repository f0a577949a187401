#pragma once

#include <cstdint>

#include "sound/tone_output.h"

namespace tolbrix::sound {

// Something that sounds one frequency at a time until told otherwise: a speaker, a bell.
class ToneSwitch {
 public:
  ToneSwitch() = default;
  ToneSwitch(const ToneSwitch&) = delete;
  ToneSwitch& operator=(const ToneSwitch&) = delete;
  virtual ~ToneSwitch() = default;

  // A tone begins; 0 Hz is a pause.
  virtual void sound(std::int16_t frequency) = 0;
  // Nothing more is to sound.
  virtual void quiet() = 0;
};

// Sets a ToneSwitch at each tone's start, as the clock tells it, and quiets it after the last one.
class SwitchedOutput final : public ToneOutput {
 public:
  explicit SwitchedOutput(ToneSwitch& toneSwitch) : switch_(toneSwitch) {}

  void play(const ScheduledTone& tone, Pacer& pacer) override;
  void finish(Time deadline, Pacer& pacer) override;
  void silence() override;

 private:
  ToneSwitch& switch_;
  Time lastEnd_{};
};

}  // namespace tolbrix::sound
