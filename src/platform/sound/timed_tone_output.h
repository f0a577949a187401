#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/tone_player.h"

namespace tolbrix::platform::sound {

// Something that sounds one frequency at a time until told otherwise: a speaker, a bell.
class ToneSwitch {
 public:
  ToneSwitch() = default;
  ToneSwitch(const ToneSwitch&) = delete;
  ToneSwitch& operator=(const ToneSwitch&) = delete;
  virtual ~ToneSwitch() = default;

  // A tone begins; 0 Hz is a pause. Called from the timer thread, where every signal is blocked.
  virtual void sound(std::int16_t frequency) = 0;
  // Nothing more is to sound.
  virtual void quiet() = 0;
};

// Switches a ToneSwitch at each tone's scheduled start from a timer thread, and quiets it when
// the last tone has ended, when silenced and when destroyed.
class TimedToneOutput final : public ToneOutput {
 public:
  explicit TimedToneOutput(std::unique_ptr<ToneSwitch> toneSwitch);
  ~TimedToneOutput() override;

  [[nodiscard]] bool audible() const override { return true; }
  void play(const ScheduledTone& tone) override;
  void silence() override;
  void drain(ToneTime deadline) override;

 private:
  void run();
  void stepQueue(std::unique_lock<std::mutex>& lock);

  std::unique_ptr<ToneSwitch> switch_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ScheduledTone> queue_;
  bool frontStarted_ = false;
  bool sounding_ = false;
  bool quit_ = false;
  std::thread timer_;
};

}  // namespace tolbrix::platform::sound
