#pragma once

#include <windows.h>

#include <chrono>

#include "frame/terminal.h"
#include "platform/clock.h"

namespace tolbrix::platform {

// The console calls the key wait makes, so that a test can stand in for the console: Wine's is
// not Windows' (it echoes differently and treats keys typed ahead its own way).
struct ConsoleCalls {
  BOOL(WINAPI* getMode)(HANDLE, LPDWORD);
  BOOL(WINAPI* setMode)(HANDLE, DWORD);
  BOOL(WINAPI* flushInput)(HANDLE);
  // Waits for a key or the ctrl handler's event, as WaitForMultipleObjects does.
  DWORD(WINAPI* waitForAny)(DWORD, const HANDLE*, BOOL, DWORD);
  BOOL(WINAPI* readInput)(HANDLE, PINPUT_RECORD, DWORD, LPDWORD);
  BOOL(WINAPI* setCtrlHandler)(PHANDLER_ROUTINE, BOOL);
};

// The calls of the real console.
ConsoleCalls systemConsole();

// Standard input and output as the console (GetConsoleMode works on each), and the key wait on
// the console's input. The wait takes the input mode without line input, echo or processed input,
// discards the keys typed so far after the pause, and ends at the first key pressed (a modifier
// or lock key alone is none), Ctrl-C and Ctrl-Break included. The mode found is put back on every
// way out: the key, Ctrl-C or Ctrl-Break (which reach the ctrl handler instead of the input), and
// the console's window closing.
class UserTerminal final : public frame::Terminal {
 public:
  // `input` and `output` number standard streams as the C library does (0 and 1).
  UserTerminal(int input, int output, Clock& clock);
  UserTerminal(HANDLE input, HANDLE output, Clock& clock, ConsoleCalls calls = systemConsole())
      : input_(input), output_(output), clock_(clock), calls_(calls) {}

  [[nodiscard]] bool inputIsTerminal() override;
  [[nodiscard]] bool outputIsTerminal() override;
  // A console has no background.
  [[nodiscard]] bool inForeground() override { return true; }
  void awaitKey() override;

  // As on Linux: a sleep rather than a busy countdown.
  static constexpr std::chrono::milliseconds kPause{50};

 private:
  void readOneKey(HANDLE ended);

  HANDLE input_;
  HANDLE output_;
  Clock& clock_;
  ConsoleCalls calls_;
};

}  // namespace tolbrix::platform
