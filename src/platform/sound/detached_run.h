#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs the program the way the sound tests need: in a session of its own (so with no controlling
// terminal and no bell), with chosen environment variables set, timed from start to exit.
namespace tolbrix::platform::sound::testing {

struct DetachedResult {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when it did not exit normally
  std::chrono::duration<double> elapsed{};
};

// `environment` holds "NAME=value" entries set on top of this process's environment.
DetachedResult runDetached(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment);

}  // namespace tolbrix::platform::sound::testing
