#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/tone_player.h"

// In-process stand-ins for the system, all writing into one shared event log so that a test can
// check the order of output, tones and key waits.
namespace tolbrix::testing {

struct EventLog {
  std::vector<std::string> events;
  void add(std::string event) { events.push_back(std::move(event)); }
};

class FakeConsole final : public platform::Console {
 public:
  explicit FakeConsole(EventLog* log = nullptr) : log_(log) {}
  void printText(std::string_view text) override;
  void flush() override;
  [[nodiscard]] int failure() const override { return failure_; }

  void failWith(int error) { failure_ = error; }
  [[nodiscard]] const std::string& bytes() const { return bytes_; }

 private:
  EventLog* log_;
  std::string bytes_;
  int failure_ = 0;
};

// Time stands still until somebody sleeps; sleeping moves it on at once.
class FakeClock final : public platform::ToneClock {
 public:
  platform::ToneTime now() override { return now_; }
  void sleepUntil(platform::ToneTime when) override;
  void advance(platform::ToneTime by) { now_ += by; }
  [[nodiscard]] const std::vector<platform::ToneTime>& sleeps() const { return sleeps_; }

 private:
  platform::ToneTime now_{std::chrono::seconds(1000)};
  std::vector<platform::ToneTime> sleeps_;
};

class FakeToneOutput final : public platform::ToneOutput {
 public:
  explicit FakeToneOutput(EventLog* log, bool audible = true) : log_(log), audible_(audible) {}
  [[nodiscard]] bool audible() const override { return audible_; }
  void play(const platform::ScheduledTone& tone) override;
  void silence() override;
  void drain(platform::ToneTime deadline) override;

 private:
  EventLog* log_;
  bool audible_;
};

class FakeTerminal final : public platform::Terminal {
 public:
  FakeTerminal(EventLog* log, bool inputIsTerminal, bool outputIsTerminal)
      : log_(log), input_(inputIsTerminal), output_(outputIsTerminal) {}
  [[nodiscard]] bool inputIsConsole() override { return input_; }
  [[nodiscard]] bool outputIsConsole() override { return output_; }
  [[nodiscard]] bool inForeground() override { return foreground_; }
  void sendToBackground() { foreground_ = false; }
  void awaitKey() override;

 private:
  EventLog* log_;
  bool input_;
  bool output_;
  bool foreground_ = true;
};

}  // namespace tolbrix::testing
