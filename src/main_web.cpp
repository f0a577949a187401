#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "frame/command_line.h"
#include "frame/run_frame.h"
#include "parts_web.h"

namespace {

std::array<char, std::size_t{64} * 1024> outputBuffer;
std::array<char, 512> errorBuffer;

}  // namespace

// The page's entry, in place of main: runs the command line whose `count` words lie one after
// another in `words`, each ended by NUL; `atPage` when a user at the page reads the answer. The
// output, errors, tones and key wait reach the page through page_calls_web.h. Returns the exit
// status.
extern "C" int tolbrix_run(const char* words, int count, int atPage) {
  using namespace tolbrix;
  std::vector<const char*> starts;
  starts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    starts.push_back(words);
    while (*words != '\0') ++words;
    ++words;
  }
  platform::StreamWriter output(1, outputBuffer);
  platform::StreamWriter errors(2, errorBuffer);
  sound::ToneRecorder tones;
  platform::UserTerminal terminal(atPage != 0);
  platform::UserCharacters names{};
  frame::RunSystem system{output, errors, tones, tones, terminal, names};
  platform::FileInputs inputs;
  return static_cast<int>(frame::runCommandLine(std::span<const char* const>(starts), system,
                                                inputs, platform::kConventions));
}
