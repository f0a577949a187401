#include <windows.h>

#include <array>
#include <cstdlib>
#include <span>

#include "frame/command_line.h"
#include "frame/run_frame.h"
#include "platform/clock.h"
#include "platform/handle_writer.h"
#include "platform/win32_console.h"
#include "platform/win32_input.h"
#include "sound/tone_player.h"
#include "sound/win32_outputs.h"

namespace {

// Static, not on the stack; their pages are touched only as they are written.
std::array<char, std::size_t{64} * 1024> outputBuffer;
std::array<char, 512> errorBuffer;

}  // namespace

int main(int argc, char** argv) {
  using namespace tolbrix;
  platform::HandleWriter output(STD_OUTPUT_HANDLE, outputBuffer);
  platform::HandleWriter errors(STD_ERROR_HANDLE, errorBuffer);
  platform::SteadyClock clock;
  sound::Win32Outputs outputs;
  sound::TonePlayer tones(clock, outputs);
  platform::ConsoleTerminal terminal(::GetStdHandle(STD_INPUT_HANDLE),
                                     ::GetStdHandle(STD_OUTPUT_HANDLE), clock);
  frame::RunSystem system{output, errors, tones, tones, terminal};
  platform::Win32Inputs inputs;
  const std::span<const char* const> words(argv + 1, static_cast<std::size_t>(argc - 1));
  const int code = static_cast<int>(frame::runCommandLine(words, system, inputs));
  // A sound thread stuck in the sound system must neither hold the run nor see it unwind.
  if (tones.abandoned()) std::_Exit(code);
  return code;
}
