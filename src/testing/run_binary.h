#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Runs a program as a child process and collects what it wrote, for end-to-end tests. One
// implementation a platform: testing/posix, testing/win32.
namespace tolbrix::testing {

struct ProcessResult {
  std::string out;
  std::string err;
  int exitCode = -1;                            // -1 when it did not exit normally
  int signal = 0;                               // the signal that ended it (none on Windows)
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
  // RunOptions::outputFile, which the test reads itself:
  appended,     // opened for appending, as >> does
  overwritten,  // opened for reading and writing as it is, as 1<> does
  emptied,      // emptied first, as > does
};

struct RunOptions {
  // Standard input: /dev/null when empty, otherwise this file.
  std::string inputFile;
  // "NAME=value" entries set on top of this process's environment.
  std::vector<std::string> environment;
  // In a session of its own: no controlling terminal, so nothing can reach /dev/tty.
  bool ownSession = false;
  StandardOutput output = StandardOutput::pipe;
  std::string outputFile;  // for appended, overwritten and emptied
  // After this the child is killed, so a broken build fails instead of hanging.
  std::chrono::seconds patience{30};
};

// This process's environment with `overrides` ("NAME=value") in place of the entries they name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides);

#ifdef TOLBRIX_BUILT_BINARY
// The program the end-to-end tests run: the one this build made, or the one TOLBRIX_BINARY names
// (CI points it at the binary unpacked from the Debian package).
inline std::string binaryUnderTest() {
  const char* chosen = std::getenv("TOLBRIX_BINARY");
  return chosen != nullptr && *chosen != '\0' ? chosen : TOLBRIX_BUILT_BINARY;
}
#endif

// Standard input as the options say, standard error a pipe, standard output as the options say.
// On Linux, SIGPIPE starts with its default action whatever the test runner left, as a shell
// would do.
ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const RunOptions& options = {});

// A program driven line by line through pipes on its standard input and output, as a coprocess
// of a shell is.
class Coprocess {
 public:
  Coprocess(const std::string& path, const std::vector<std::string>& arguments);
  ~Coprocess();
  Coprocess(const Coprocess&) = delete;
  Coprocess& operator=(const Coprocess&) = delete;

  void write(std::string_view bytes);
  // What the program has written, up to and including the next line feed; nullopt when none
  // came within `patience`.
  std::optional<std::string> readLine(std::chrono::milliseconds patience);
  // Closes its input and waits for it to end: the exit code, or -1.
  int finish();

 private:
  struct Native;  // the platform's pipes and process
  std::unique_ptr<Native> native_;
  std::string pending_;
};

}  // namespace tolbrix::testing
