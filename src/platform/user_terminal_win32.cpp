#include "platform/user_terminal_win32.h"

#include <array>
#include <atomic>

namespace tolbrix::platform {
namespace {

constexpr DWORD kWaitModesOff = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;

// What the ctrl handler needs; it runs on a thread of its own that the console starts.
struct Waiting {
  ConsoleCalls calls{};
  HANDLE input = nullptr;
  DWORD found = 0;
  // Set by the handler: Ctrl-C or Ctrl-Break ends the wait as a key. Made once and never closed,
  // as a handler running late may still set it.
  HANDLE ended = nullptr;
  std::atomic<bool> active = false;
};
Waiting waiting;

void putBack() {
  if (waiting.active.exchange(false)) waiting.calls.setMode(waiting.input, waiting.found);
}

BOOL WINAPI onCtrl(DWORD event) {
  putBack();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    ::SetEvent(waiting.ended);
    return TRUE;
  }
  // The window closes, the user logs off: the mode is back, and the process ends as it would.
  return FALSE;
}

// Keys that only change what other keys mean, or toggle a lock: pressed alone they give nothing,
// as on Linux, where they give no byte, and for cmd's pause. NumLock and ScrollLock are locks as
// CapsLock is. AltGr comes as Ctrl and Alt together.
bool isModifierAlone(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// A key pressed that ends the wait: one with a character, or a function or arrow key, which has
// none, but no modifier alone.
bool isKeyPressed(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return false;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  return key.bKeyDown != 0 && !isModifierAlone(key.wVirtualKeyCode);
}

HANDLE standardHandle(int stream) {
  switch (stream) {
    case 0:
      return ::GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return ::GetStdHandle(STD_OUTPUT_HANDLE);
    default:
      return ::GetStdHandle(STD_ERROR_HANDLE);
  }
}

}  // namespace

ConsoleCalls systemConsole() {
  return {&::GetConsoleMode,         &::SetConsoleMode,    &::FlushConsoleInputBuffer,
          &::WaitForMultipleObjects, &::ReadConsoleInputW, &::SetConsoleCtrlHandler};
}

UserTerminal::UserTerminal(int input, int output, Clock& clock)
    : UserTerminal(standardHandle(input), standardHandle(output), clock) {}

bool UserTerminal::inputIsTerminal() {
  DWORD mode = 0;
  return calls_.getMode(input_, &mode) != 0;
}

bool UserTerminal::outputIsTerminal() {
  DWORD mode = 0;
  return calls_.getMode(output_, &mode) != 0;
}

void UserTerminal::awaitKey() {
  DWORD found = 0;
  if (calls_.getMode(input_, &found) == 0) return;
  if (waiting.ended == nullptr) waiting.ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (waiting.ended == nullptr || ::ResetEvent(waiting.ended) == 0) return;
  waiting.calls = calls_;
  waiting.input = input_;
  waiting.found = found;
  calls_.setCtrlHandler(&onCtrl, TRUE);
  waiting.active = calls_.setMode(input_, found & ~kWaitModesOff) != 0;
  // Wine's console takes in what was typed only when someone waits on it, and takes a moment to:
  // a wait that returns at once, before the pause, has the keys typed ahead in its buffer by the
  // flush, which would find nothing otherwise, and the first of them would end the wait. Windows'
  // console holds them already, and the wait changes nothing there.
  calls_.waitForAny(1, &input_, FALSE, 0);
  clock_.sleepFor(kPause);
  // Keys typed during the pause are discarded with the rest, so they are not taken either.
  calls_.flushInput(input_);
  if (waiting.active) readOneKey(waiting.ended);
  putBack();
  calls_.setCtrlHandler(&onCtrl, FALSE);
}

// Returns at the first key pressed, when the ctrl handler ends the wait, or when the console
// can no longer give a key.
void UserTerminal::readOneKey(HANDLE ended) {
  const std::array<HANDLE, 2> handles{input_, ended};
  for (;;) {
    const DWORD woken = calls_.waitForAny(2, handles.data(), FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) return;
    INPUT_RECORD record{};
    DWORD read = 0;
    if (calls_.readInput(input_, &record, 1, &read) == 0) return;
    if (read == 1 && isKeyPressed(record)) return;
  }
}

}  // namespace tolbrix::platform
