#include "platform/user_terminal_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/fake_clock.h"
#include "testing/fakes.h"

namespace tolbrix::platform {
namespace {

// A console that records what it is told and gives the input the test scripted. What the user
// does shows in `script`: a record to read, or a Ctrl event for the handler, in order.
struct Act {
  enum class Kind { keyDown, keyUp, focus, ctrl } kind;
  DWORD ctrlEvent = 0;
  WORD virtualKey = 'A';
  WCHAR character = L'a';
};

Act keyDown(WORD virtualKey, WCHAR character) {
  return {Act::Kind::keyDown, 0, virtualKey, character};
}
Act keyUp(WORD virtualKey, WCHAR character) {
  return {Act::Kind::keyUp, 0, virtualKey, character};
}

struct FakeConsole {
  bool inputIsConsole = true;
  bool outputIsConsole = true;
  DWORD mode = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | 0x80;
  std::deque<Act> script;
  // Keys typed before the prompt that the console holds back, as Wine's does, until someone
  // waits on it and then some time passes (a wait that blocks gives it that time); then they are
  // in its buffer, which a flush empties.
  int typedAhead = 0;
  int buffered = 0;
  std::optional<std::size_t> askedAtSleep;  // how many sleeps there were when a wait asked
  testing::FakeClock* clock = nullptr;
  std::vector<std::string> calls;
  PHANDLER_ROUTINE handler = nullptr;
  BOOL lastHandlerAnswer = FALSE;
};
FakeConsole console;

const HANDLE kInput = reinterpret_cast<HANDLE>(std::intptr_t{8});
const HANDLE kOutput = reinterpret_cast<HANDLE>(std::intptr_t{12});

BOOL WINAPI getMode(HANDLE handle, LPDWORD mode) {
  if (!(handle == kInput ? console.inputIsConsole : console.outputIsConsole)) return FALSE;
  *mode = console.mode;
  return TRUE;
}
BOOL WINAPI setMode(HANDLE /*handle*/, DWORD mode) {
  console.calls.push_back("mode " + std::to_string(mode));
  console.mode = mode;
  return TRUE;
}
// The keys typed ahead are in the buffer once a wait asked for them and time passed since.
void takeInTypedAhead() {
  if (console.askedAtSleep && console.clock->sleeps().size() > *console.askedAtSleep) {
    console.buffered += std::exchange(console.typedAhead, 0);
  }
}
BOOL WINAPI flushInput(HANDLE /*handle*/) {
  console.calls.emplace_back("flush");
  takeInTypedAhead();
  console.buffered = 0;
  return TRUE;
}
// A key in the buffer is ready at once; otherwise a wait of no time ends, and any other takes in
// the keys typed ahead, or plays the next act: a Ctrl event goes to the handler, as the
// console's thread would send it.
DWORD WINAPI waitForAny(DWORD /*count*/, const HANDLE* handles, BOOL /*all*/, DWORD ms) {
  if (!console.askedAtSleep) console.askedAtSleep = console.clock->sleeps().size();
  takeInTypedAhead();
  if (console.buffered > 0) return WAIT_OBJECT_0;
  if (ms == 0) return WAIT_TIMEOUT;
  console.buffered += std::exchange(console.typedAhead, 0);
  if (console.buffered > 0) return WAIT_OBJECT_0;
  if (console.script.empty()) return WAIT_FAILED;
  if (console.script.front().kind == Act::Kind::ctrl) {
    const DWORD event = console.script.front().ctrlEvent;
    console.script.pop_front();
    console.calls.push_back("ctrl " + std::to_string(event));
    console.lastHandlerAnswer = console.handler(event);
    return ::WaitForSingleObject(handles[1], 0) == WAIT_OBJECT_0 ? WAIT_OBJECT_0 + 1 : WAIT_FAILED;
  }
  return WAIT_OBJECT_0;
}
BOOL WINAPI readInput(HANDLE /*handle*/, PINPUT_RECORD record, DWORD /*length*/, LPDWORD read) {
  *read = 1;
  *record = {};
  record->EventType = KEY_EVENT;
  if (console.buffered > 0) {
    --console.buffered;
    record->Event.KeyEvent.bKeyDown = TRUE;
    record->Event.KeyEvent.wVirtualKeyCode = 'A';
    record->Event.KeyEvent.uChar.UnicodeChar = L'a';
    console.calls.emplace_back("read typed-ahead key");
    return TRUE;
  }
  const Act act = console.script.front();
  console.script.pop_front();
  *record = {};
  record->EventType = act.kind == Act::Kind::focus ? FOCUS_EVENT : KEY_EVENT;
  record->Event.KeyEvent.bKeyDown = act.kind == Act::Kind::keyDown ? TRUE : FALSE;
  record->Event.KeyEvent.wVirtualKeyCode = act.virtualKey;
  record->Event.KeyEvent.uChar.UnicodeChar = act.character;
  console.calls.emplace_back(act.kind == Act::Kind::keyDown ? "read key down" : "read other");
  *read = 1;
  return TRUE;
}
BOOL WINAPI setCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  console.calls.emplace_back(add ? "handler on" : "handler off");
  console.handler = add ? handler : nullptr;
  return TRUE;
}

const ConsoleCalls kFakeConsole{&getMode,    &setMode,   &flushInput,
                                &waitForAny, &readInput, &setCtrlHandler};

const DWORD kFound = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | 0x80;
const std::string kWaitMode = "mode " + std::to_string(0x80);
const std::string kFoundMode = "mode " + std::to_string(kFound);

class UserTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console = {};
    console.clock = &clock;
  }

  testing::FakeClock clock;
  UserTerminal terminal{kInput, kOutput, clock, kFakeConsole};
};

TEST_F(UserTerminalTest, EndsAtTheFirstKeyPressedAndPutsTheModeBack) {
  console.script = {
      {Act::Kind::focus}, {Act::Kind::keyUp}, {Act::Kind::keyDown}, {Act::Kind::keyDown}};
  terminal.awaitKey();
  const std::vector<std::string> expected{"handler on", kWaitMode,       "flush",    "read other",
                                          "read other", "read key down", kFoundMode, "handler off"};
  EXPECT_EQ(console.calls, expected);
  EXPECT_EQ(console.mode, kFound);
  EXPECT_EQ(console.script.size(), 1U) << "read past the key";
}

// Keys typed before the prompt are thrown away after the pause, not before it.
// Wine's console takes in keys typed ahead only when someone waits on it, and not at once: a
// flush before that would find nothing, and a key typed ahead would end the wait.
TEST_F(UserTerminalTest, DiscardsKeysTypedAheadThatTheConsoleHoldsBack) {
  console.typedAhead = 2;
  console.script = {{Act::Kind::keyDown}};
  terminal.awaitKey();
  EXPECT_TRUE(console.script.empty()) << "a key typed ahead ended the wait";
  EXPECT_EQ(std::count(console.calls.begin(), console.calls.end(), "read typed-ahead key"), 0);
}

TEST_F(UserTerminalTest, DiscardsTheKeysTypedSoFarAfterThePause) {
  console.script = {{Act::Kind::keyDown}};
  terminal.awaitKey();
  ASSERT_EQ(clock.sleeps().size(), 1U);
  EXPECT_EQ(clock.sleeps()[0] - std::chrono::seconds(1000), UserTerminal::kPause);
  const auto flush = std::find(console.calls.begin(), console.calls.end(), "flush");
  const auto waitMode = std::find(console.calls.begin(), console.calls.end(), kWaitMode);
  EXPECT_LT(waitMode, flush) << "keys typed in the pause would be echoed first";
}

struct CtrlCase {
  const char* name;
  DWORD event;
  BOOL handled;  // the handler's answer: TRUE keeps the process, FALSE lets it end
  friend void PrintTo(const CtrlCase& c, std::ostream* os) { *os << c.name; }
};

class CtrlEventTest : public UserTerminalTest, public ::testing::WithParamInterface<CtrlCase> {};

// Ctrl-C and Ctrl-Break reach the handler rather than the input; they end the wait as a key
// does. Closing the window ends the process, as Windows does, with the mode put back first.
TEST_P(CtrlEventTest, PutsTheModeBack) {
  console.script = {{Act::Kind::ctrl, GetParam().event}, {Act::Kind::keyDown}};
  terminal.awaitKey();
  EXPECT_EQ(console.lastHandlerAnswer, GetParam().handled);
  const std::string ctrl = "ctrl " + std::to_string(GetParam().event);
  const auto handled = std::find(console.calls.begin(), console.calls.end(), ctrl);
  ASSERT_NE(handled, console.calls.end());
  EXPECT_EQ(*(handled + 1), kFoundMode) << "the mode is not back when the handler returns";
  EXPECT_EQ(console.mode, kFound);
  EXPECT_EQ(std::count(console.calls.begin(), console.calls.end(), kFoundMode), 1)
      << "put back twice";
}

INSTANTIATE_TEST_SUITE_P(Events, CtrlEventTest,
                         ::testing::Values(CtrlCase{"CtrlC", CTRL_C_EVENT, TRUE},
                                           CtrlCase{"CtrlBreak", CTRL_BREAK_EVENT, TRUE},
                                           CtrlCase{"WindowClosing", CTRL_CLOSE_EVENT, FALSE}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UserTerminalTest, WithoutAConsoleThereIsNoWait) {
  console.inputIsConsole = false;
  console.outputIsConsole = false;
  EXPECT_FALSE(terminal.inputIsTerminal());
  EXPECT_FALSE(terminal.outputIsTerminal());
  terminal.awaitKey();
  EXPECT_TRUE(console.calls.empty());
  EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(UserTerminalTest, AConsoleIsATerminal) {
  EXPECT_TRUE(terminal.inputIsTerminal());
  EXPECT_TRUE(terminal.outputIsTerminal());
}

// `tolbrix 13/1/1990 >report.txt` at a console: the prompt would go into the file, and the run
// wait for a key no one is told to press.
TEST_F(UserTerminalTest, AsksEachStreamOfItself) {
  console.outputIsConsole = false;
  EXPECT_TRUE(terminal.inputIsTerminal());
  EXPECT_FALSE(terminal.outputIsTerminal());
  console.outputIsConsole = true;
  console.inputIsConsole = false;
  EXPECT_FALSE(terminal.inputIsTerminal());
  EXPECT_TRUE(terminal.outputIsTerminal());
}

struct KeyCase {
  const char* name;
  WORD virtualKey;
  WCHAR character;
  bool endsTheWait;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyPressedTest : public UserTerminalTest, public ::testing::WithParamInterface<KeyCase> {};

// The key pressed and let go, then a letter: a modifier alone lets the wait go on to the letter,
// which is taken from the input; any other key ends it and leaves the letter there.
TEST_P(KeyPressedTest, EndsTheWaitUnlessAModifierAlone) {
  const KeyCase& key = GetParam();
  console.script = {keyDown(key.virtualKey, key.character), keyUp(key.virtualKey, key.character),
                    keyDown('B', L'b')};
  terminal.awaitKey();
  EXPECT_EQ(console.script.size(), key.endsTheWait ? 2U : 0U);
  EXPECT_EQ(console.mode, kFound);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressedTest,
    ::testing::Values(
        KeyCase{"Letter", 'A', L'a', true}, KeyCase{"Escape", VK_ESCAPE, 0x1B, true},
        KeyCase{"Enter", VK_RETURN, L'\r', true}, KeyCase{"Function", VK_F1, 0, true},
        KeyCase{"Arrow", VK_LEFT, 0, true}, KeyCase{"Shift", VK_SHIFT, 0, false},
        KeyCase{"LeftShift", VK_LSHIFT, 0, false}, KeyCase{"RightShift", VK_RSHIFT, 0, false},
        KeyCase{"Ctrl", VK_CONTROL, 0, false}, KeyCase{"LeftCtrl", VK_LCONTROL, 0, false},
        KeyCase{"RightCtrl", VK_RCONTROL, 0, false}, KeyCase{"Alt", VK_MENU, 0, false},
        KeyCase{"LeftAlt", VK_LMENU, 0, false}, KeyCase{"RightAlt", VK_RMENU, 0, false},
        KeyCase{"LeftWindows", VK_LWIN, 0, false}, KeyCase{"RightWindows", VK_RWIN, 0, false},
        KeyCase{"CapsLock", VK_CAPITAL, 0, false}, KeyCase{"NumLock", VK_NUMLOCK, 0, false},
        KeyCase{"ScrollLock", VK_SCROLL, 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolbrix::platform
