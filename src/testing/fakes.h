#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/name_characters.h"
#include "frame/output.h"
#include "frame/speaker.h"
#include "frame/terminal.h"
#include "frame/tone_session.h"
#include "testing/patience.h"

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

// The user's characters as a test sets them: a form, and the characters beyond ASCII that do not
// print (by default those that glibc's C.UTF-8 does not print among the ones the tests use: the
// C1 controls, U+0378, the line and paragraph separators, U+FFFE and U+FFFF). Counts the times
// the form was asked.
class FakeNameCharacters final : public frame::NameCharacters {
 public:
  explicit FakeNameCharacters(Form form = Form::shellBytes,
                              std::u32string_view hidden = kUtf8Hidden)
      : form_(form), hidden_(hidden) {}
  Form form() override {
    ++asked_;
    return form_;
  }
  bool printable(char32_t character) override;
  void setForm(Form form) { form_ = form; }
  [[nodiscard]] int asked() const { return asked_; }

  static constexpr std::u32string_view kUtf8Hidden = U"\u0378\u2028\u2029\uFFFE\uFFFF";

 private:
  Form form_;
  std::u32string hidden_;
  int asked_ = 0;
};

// The report's speaker and the frame's end of the tones, logged: "tone 1000 2", "finish".
class FakeTones final : public frame::Speaker, public frame::ToneSession {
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

}  // namespace tolbrix::testing
