#include <span>

#include "frame/run_frame.h"
#include "platform/posix_console.h"
#include "platform/posix_terminal.h"
#include "platform/sound/tone_outputs.h"
#include "platform/tone_player.h"

int main(int argc, char** argv) {
  using namespace tolbrix;
  platform::PosixConsole console(1);
  platform::PosixConsole errors(2);
  platform::SteadyToneClock clock;
  platform::TonePlayer tones(clock, platform::openToneOutput);
  platform::PosixTerminal terminal;
  frame::RunPlatform system{console, errors, tones, terminal};
  frame::RunFrame run(system);
  const std::span<const char* const> words(argv + 1, static_cast<std::size_t>(argc - 1));
  return static_cast<int>(run.startRun(words));
}
