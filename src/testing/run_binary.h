#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program as a child process and collects what it wrote, for end-to-end tests.
namespace tolbrix::testing {

struct ProcessResult {
  std::string out;
  std::string err;
  int exitCode = -1;                        // -1 when it did not exit normally
  int signal = 0;                           // the signal that ended it, if any
  std::chrono::duration<double> elapsed{};  // from the start to the exit
};

struct RunOptions {
  // "NAME=value" entries set on top of this process's environment.
  std::vector<std::string> environment;
  // In a session of its own: no controlling terminal, so nothing can reach /dev/tty.
  bool ownSession = false;
};

// Standard input is /dev/null; standard output and standard error are pipes.
ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const RunOptions& options = {});

}  // namespace tolbrix::testing
