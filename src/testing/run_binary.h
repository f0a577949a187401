#pragma once

#include <string>
#include <vector>

// Runs a program as a child process and collects what it wrote, for end-to-end tests.
namespace tolbrix::testing {

struct ProcessResult {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, if any
};

// Standard input is /dev/null; standard output and standard error are pipes.
ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace tolbrix::testing
