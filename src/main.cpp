#include <array>
#include <cstdlib>
#include <span>

#include "frame/command_line.h"
#include "frame/run_frame.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "sound/tone_player.h"
// This platform's parts, each under the same name on every platform: parts_linux.h or
// parts_win32.h, as CMake chooses.
#include TOLBRIX_PLATFORM_PARTS

namespace {

// Static, not on the stack, which may be small; their pages are touched only as they are written.
std::array<char, std::size_t{64} * 1024> outputBuffer;
std::array<char, 512> errorBuffer;

}  // namespace

int main(int argc, char** argv) {
  using namespace tolbrix;
  const std::span<const char* const> words = platform::startProcess(argc, argv);
  platform::StreamWriter output(1, outputBuffer);
  platform::StreamWriter errors(2, errorBuffer);
  platform::SteadyClock clock;
  sound::MachineDevices devices;
  sound::TonePlayer tones(clock, devices);
  platform::UserTerminal terminal(0, 1, clock);
  platform::UserCharacters names;
  frame::RunSystem system{output, errors, tones, tones, terminal, names};
  platform::FileInputs inputs;
  const int code =
      static_cast<int>(frame::runCommandLine(words, system, inputs, platform::kConventions));
  // A sound thread stuck in the sound library must neither hold the run nor see it unwind.
  if (tones.abandoned()) std::_Exit(code);
  return code;
}
