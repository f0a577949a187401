#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "frame/output.h"
#include "frame/terminal.h"
#include "frame/tone_session.h"
#include "platform/clock.h"
#include "report/speaker.h"

// In-process stand-ins for the system, all writing into one shared event log so that a test can
// check the order of output, tones and key waits.
namespace tolbrix::testing {

struct EventLog {
  std::vector<std::string> events;
  void add(std::string event) { events.push_back(std::move(event)); }
};

// A standard stream that keeps its bytes; the log sees each flush with what it handed over.
class FakeOutput final : public frame::Output {
 public:
  explicit FakeOutput(EventLog* log = nullptr) : log_(log) {}
  void printText(std::string_view text) override { bytes_.append(text); }
  void flush() override;
  int close() override;
  [[nodiscard]] int failure() const override { return failure_; }

  void failWith(int error) { failure_ = error; }
  [[nodiscard]] const std::string& bytes() const { return bytes_; }
  [[nodiscard]] bool closed() const { return closed_; }

 private:
  EventLog* log_;
  std::string bytes_;
  std::size_t flushed_ = 0;
  int failure_ = 0;
  bool closed_ = false;
};

// The report's speaker and the frame's end of the tones, logged: "tone 1000 2", "finish".
class FakeTones final : public report::Speaker, public frame::ToneSession {
 public:
  explicit FakeTones(EventLog* log) : log_(log) {}
  void finish() override { log_->add("finish tones"); }

 protected:
  void queueTone(std::int16_t frequency, float ticks) override;

 private:
  EventLog* log_;
};

class FakeTerminal final : public frame::Terminal {
 public:
  FakeTerminal(EventLog* log, bool inputIsTerminal, bool outputIsTerminal)
      : log_(log), input_(inputIsTerminal), output_(outputIsTerminal) {}
  [[nodiscard]] bool inputIsTerminal() override { return input_; }
  [[nodiscard]] bool outputIsTerminal() override { return output_; }
  [[nodiscard]] bool inForeground() override { return foreground_; }
  void sendToBackground() { foreground_ = false; }
  void awaitKey() override { log_->add("await key"); }

 private:
  EventLog* log_;
  bool input_;
  bool output_;
  bool foreground_ = true;
};

// Time stands still until somebody sleeps; sleeping moves it on at once. Safe to share between
// the test and a sound thread.
class FakeClock final : public platform::Clock {
 public:
  platform::Time now() override;
  void sleepUntil(platform::Time when) override;
  void advance(platform::Time by);
  [[nodiscard]] std::vector<platform::Time> sleeps();

 private:
  std::mutex mutex_;
  platform::Time now_{std::chrono::seconds(1000)};
  std::vector<platform::Time> sleeps_;
};

}  // namespace tolbrix::testing
