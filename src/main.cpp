#include <array>
#include <cstdlib>
#include <span>

#include "frame/command_line.h"
#include "frame/run_frame.h"
#include "platform/clock.h"
#include "platform/descriptor_writer.h"
#include "platform/posix_input.h"
#include "platform/posix_terminal.h"
#include "sound/machine_outputs.h"
#include "sound/tone_player.h"

int main(int argc, char** argv) {
  using namespace tolbrix;
  // Left uninitialised: only what is written is read, and clearing costs start-up time.
  std::array<char, std::size_t{64} * 1024> out;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::array<char, 512> err;                     // NOLINT(cppcoreguidelines-pro-type-member-init)
  platform::DescriptorWriter output(1, out);
  platform::DescriptorWriter errors(2, err);
  platform::SteadyClock clock;
  sound::MachineOutputs outputs;
  sound::TonePlayer tones(clock, outputs);
  platform::PosixTerminal terminal(0, 1, clock);
  frame::RunSystem system{output, errors, tones, tones, terminal};
  platform::PosixInputs inputs;
  const std::span<const char* const> words(argv + 1, static_cast<std::size_t>(argc - 1));
  const int code = static_cast<int>(frame::runCommandLine(words, system, inputs));
  // A sound thread stuck in the sound library must neither hold the run nor see it unwind.
  if (tones.abandoned()) std::_Exit(code);
  return code;
}
