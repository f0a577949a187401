#include <array>
#include <cstdlib>
#include <span>

#include "frame/command_line.h"
#include "frame/run_frame.h"
#include "platform/clock.h"
#include "platform/descriptor_writer.h"
#include "platform/posix_input.h"
#include "platform/posix_terminal.h"
#include "platform/standard_descriptors.h"
#include "sound/machine_outputs.h"
#include "sound/tone_player.h"

namespace {

// Static, not on the stack, which may be small; their pages are touched only as they are written.
std::array<char, std::size_t{64} * 1024> outputBuffer;
std::array<char, 512> errorBuffer;

}  // namespace

int main(int argc, char** argv) {
  using namespace tolbrix;
  platform::occupyClosedStandardDescriptors();
  platform::DescriptorWriter output(1, outputBuffer);
  platform::DescriptorWriter errors(2, errorBuffer);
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
