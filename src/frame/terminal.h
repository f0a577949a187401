#pragma once

namespace tolbrix::frame {

// The user's side of the run: whether the standard streams are a terminal, and the one-key wait
// after a fatal report.
class Terminal {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  virtual ~Terminal() = default;

  [[nodiscard]] virtual bool inputIsTerminal() = 0;
  [[nodiscard]] virtual bool outputIsTerminal() = 0;
  // False for a background job of its terminal: nobody can answer a prompt there.
  [[nodiscard]] virtual bool inForeground() = 0;
  // A short fixed pause, then every key typed so far discarded, then one key read without echo.
  // Returns once a key has been read or the wait cannot go on; puts the terminal back as found.
  virtual void awaitKey() = 0;
};

}  // namespace tolbrix::frame
