#include <cstddef>

#include "platform/process.h"

namespace tolbrix::platform {

// A Windows process always has its standard handles, opened or not: nothing to occupy.
std::span<const char* const> startProcess(int argc, char** argv) {
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

}  // namespace tolbrix::platform
