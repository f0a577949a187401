#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/patience.h"

// Runs a program on a pseudo-terminal the way a shell runs a job: in a session of its own whose
// leader waits for it, in a process group of its own, in the foreground or the background. The test
// plays the user at the master side and keeps the slave open to read the terminal settings.
namespace tolbrix::testing {

using namespace std::chrono_literals;

// A pseudo-terminal pair, opened as nobody's controlling terminal; both ends closed at the end.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  [[nodiscard]] int master() const { return master_; }
  [[nodiscard]] int slave() const { return slave_; }
  // Closing the master hangs the terminal up.
  void closeMaster();
  void closeSlave();

 private:
  int master_ = -1;
  int slave_ = -1;
};

enum class Stream { terminal, devNull, pipe, file };

struct PtyOptions {
  Stream input = Stream::terminal;
  Stream output = Stream::terminal;
  bool foreground = true;
  std::string_view typedAhead = {};  // written to the terminal before the program starts
  bool outputSuspended = false;      // as after Ctrl-S: what is written to it waits
  // "NAME=value" entries set on top of this process's environment.
  std::vector<std::string> environment = {};
  // Signals the job starts with ignored, as a shell may leave some; every other has its default.
  std::vector<int> ignored = {};
};

// A change in the job as its parent sees it (waitpid with WUNTRACED and WCONTINUED).
struct JobEvent {
  enum class Kind { exited, signalled, stopped, continued } kind;
  int value = 0;  // exit code or signal number

  [[nodiscard]] bool ended() const { return kind == Kind::exited || kind == Kind::signalled; }
  [[nodiscard]] std::string describe() const;
};

// What a finished session leaves: the bytes the program wrote and how it ended.
struct PtyResult {
  std::string out;
  std::string err;
  std::optional<JobEvent> end;           // nullopt when it did not end in time
  std::optional<termios> settingsAfter;  // nullopt when the terminal was hung up
  std::optional<int> unreadInput;        // bytes typed but not read by anyone
};

class PtySession {
 public:
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             const PtyOptions& options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // The terminal settings the session started with: cooked, output not post-processed.
  [[nodiscard]] const termios& settingsBefore() const { return before_; }
  [[nodiscard]] std::optional<termios> settingsNow() const;  // nullopt once hung up
  [[nodiscard]] const std::string& terminalOutput() const { return terminalOutput_; }

  // Changes the terminal's settings, as a shell does while the job is stopped.
  void setSettings(const termios& settings);
  void type(std::string_view keys);
  void signal(int number);
  // Closes the master side: the terminal is hung up.
  void hangUp();
  // Takes the terminal's foreground from the job, as a shell does for bg; false if it did not.
  bool sendToBackground();

  // Each waits at most `patience`, reading the terminal meanwhile; false or nullopt on time out.
  bool awaitOutput(std::string_view text, std::chrono::milliseconds patience = kPatience);
  bool awaitSettings(bool (*wanted)(const termios&),
                     std::chrono::milliseconds patience = kPatience);
  std::optional<JobEvent> nextEvent(std::chrono::milliseconds patience = kPatience);
  // Waits for the end, then collects everything; the session is spent afterwards.
  PtyResult finish(std::chrono::milliseconds patience = kPatience);

 private:
  void startLeader(const std::string& program, const std::vector<std::string>& arguments,
                   const PtyOptions& options);
  void readTerminal(std::chrono::milliseconds patience);
  std::string collectOutput();

  PseudoTerminal terminal_;
  int events_ = -1;    // the leader writes the job's pid, then each wait status
  int commands_ = -1;  // the test tells the leader to take the foreground
  int errors_ = -1;
  int output_ = -1;  // the job's standard output when it is a pipe
  std::string outputFile_;
  pid_t leader_ = -1;
  pid_t job_ = -1;
  bool ended_ = false;
  termios before_{};
  std::string terminalOutput_;
  std::vector<std::string> environment_;  // the job's, first entries winning
};

// "" when the two settings are the same in every field, otherwise the fields that differ.
std::string settingsDifference(const termios& expected, const termios& actual);

}  // namespace tolbrix::testing
