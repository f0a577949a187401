#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program as a child process and collects what it wrote, for end-to-end tests.
namespace tolbrix::testing {

struct ProcessResult {
  std::string out;
  std::string err;
  int exitCode = -1;                            // -1 when it did not exit normally
  int signal = 0;                               // the signal that ended it, if any
  std::chrono::duration<double> elapsed{};      // from the start to the exit
  std::chrono::duration<double> firstOutput{};  // from the start to the first byte on stdout
};

// Where the child's standard output goes.
enum class StandardOutput {
  pipe,        // collected into ProcessResult::out
  devFull,     // every write fails with ENOSPC
  closed,      // no descriptor 1 at all
  readerGone,  // a pipe whose reading end is already closed
  file,        // a new file, read back into ProcessResult::out
};

struct RunOptions {
  // "NAME=value" entries set on top of this process's environment.
  std::vector<std::string> environment;
  // In a session of its own: no controlling terminal, so nothing can reach /dev/tty.
  bool ownSession = false;
  StandardOutput output = StandardOutput::pipe;
  // After this the child is killed, so a broken build fails instead of hanging.
  std::chrono::seconds patience{30};
};

// Standard input is /dev/null, standard error a pipe, standard output as the options say. SIGPIPE
// starts with its default action whatever the test runner left, as a shell would do.
ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const RunOptions& options = {});

}  // namespace tolbrix::testing
