/*
 * Runs a program either once, from start to end, or as a partner that a test talks to line by
 * line. runBinary() arranges the child's descriptors, spawns it, drains its pipes and then waits,
 * all under one deadline, and fills a ProcessResult. Coprocess keeps a pipe in each direction open
 * between calls and buffers what has arrived beyond the line asked for. Both rest on the same
 * helpers, and a child that outstays its time is killed and reaped.
 */
#include "testing/run_binary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace tolbrix::testing {
namespace {

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the spawn. The closing null is how exec finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped at 0, since poll would take a negative number as no time limit at all.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads both pipes (-1 for none) until they close or the deadline passes.
void drainBoth(int outFd, int errFd, ProcessResult& result, Clock::time_point started,
               Clock::time_point deadline) {
  // Both pipes are served in one loop: a child blocked on a full error pipe would never finish its
  // output if the two were read one after the other. poll skips a negative descriptor, so -1 can
  // stand for a pipe that is absent or already closed.
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open = outFd >= 0 ? 2 : 1;
  while (open > 0) {
    const int ready = ::poll(fds.data(), fds.size(), millisecondsUntil(deadline));
    if (ready == 0) break;
    if (ready < 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any event leads to a read, a hang-up included, since data may still be waiting then. The
      // read returns 0 only when the pipe is empty and closed.
      if (fds.at(i).fd < 0 || fds.at(i).revents == 0) continue;
      std::array<char, 4096> buffer{};
      const ssize_t got = ::read(fds.at(i).fd, buffer.data(), buffer.size());
      if (got > 0) {
        // Timed at the first bytes of standard output alone; error output does not count.
        if (i == 0 && result.out.empty()) result.firstOutput = Clock::now() - started;
        sinks.at(i)->append(buffer.data(), static_cast<std::size_t>(got));
      } else {
        ::close(fds.at(i).fd);
        fds.at(i).fd = -1;
        --open;
      }
    }
  }
  // Reached with open pipes only when the deadline has passed. Later writes by the child then fail
  // for want of a reader.
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
}

// Waits for `pid` until the deadline, then kills it.
int waitOrKill(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    // The kill is followed by a blocking wait, which leaves no zombie and replaces the status. A
    // program that ran out of time is therefore reported as ended by SIGKILL, unless it finished
    // just before.
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

void addStandardOutput(posix_spawn_file_actions_t& actions, StandardOutput output, int pipeEnd,
                       const std::string& file) {
  switch (output) {
    case StandardOutput::file:
      posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      break;
    case StandardOutput::pipe:
    // Both cases use the same pipe. For readerGone, runBinary() has closed the read end before the
    // spawn, so a write raises SIGPIPE or fails with EPIPE.
    case StandardOutput::readerGone:
      posix_spawn_file_actions_adddup2(&actions, pipeEnd, 1);
      break;
    case StandardOutput::devFull:
      // Opening this device succeeds, but every write to it fails with ENOSPC, as on a full disk.
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case StandardOutput::appended:
      // Without O_CREAT in this and the next two cases, the file has to exist already, or the
      // spawn fails.
      posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_APPEND, 0);
      break;
    case StandardOutput::overwritten:
      // Neither truncated nor appended: writing "xy" over a file holding "abcdef" leaves "xycdef".
      posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_RDWR, 0);
      break;
    case StandardOutput::emptied:
      posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_TRUNC, 0);
      break;
    case StandardOutput::closed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
  }
}

}  // namespace

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The '=' belongs to the compared part, so an override "PATH=/bin" replaces PATH but leaves a
    // variable such as PATHS alone.
    const std::string_view nameAndSign = text.substr(0, text.find('=') + 1);
    bool overridden = false;
    for (const std::string& o : overrides) overridden = overridden || o.starts_with(nameAndSign);
    if (!overridden) merged.emplace_back(text);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const RunOptions& options) {
  std::array<int, 2> out{};
  std::array<int, 2> err{};
  if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // Only the pipe case reads from this end. The -1 tells drainBoth() that there is no standard
  // output to follow.
  if (options.output != StandardOutput::pipe) {
    ::close(out[0]);
    out[0] = -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Without an input file the program sees end of file at once instead of reading the test
  // runner's own input.
  const char* input = options.inputFile.empty() ? "/dev/null" : options.inputFile.c_str();
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  std::string outputFile;
  if (options.output == StandardOutput::file) {
    outputFile = ::testing::TempDir() + "tolbrix_out_XXXXXX";
    // Creates the file just to claim a unique name; the child opens it again by that name.
    const int fd = ::mkstemp(outputFile.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::close(fd);
  }
  addStandardOutput(actions, options.output, out[1],
                    options.output == StandardOutput::file ? outputFile : options.outputFile);
  // The duplicate does not inherit close-on-exec, so descriptor 2 survives into the program while
  // the pipe's original ends close.
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec. Resetting SIGPIPE makes a broken pipe act the
  // same whatever the test runner has set.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGDEF;
  if (options.ownSession) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> argumentTexts{path};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentTexts = mergedEnvironment(options.environment);
  std::vector<char*> argv = pointersTo(argumentTexts);
  std::vector<char*> envp = pointersTo(environmentTexts);

  ProcessResult result;
  const auto started = Clock::now();
  // One deadline covers draining and waiting together, so the whole run does not get the patience
  // twice.
  const auto deadline = started + options.patience;
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) throw std::runtime_error("spawn failed");

  // This process has closed its write ends by now. A copy still open here would hide the end of
  // file and make each run last until the deadline.
  drainBoth(out[0], err[0], result, started, deadline);
  // Closed pipes do not prove that the program has ended, so it may use what is left of the time.
  const int status = waitOrKill(pid, deadline);
  result.elapsed = Clock::now() - started;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (!outputFile.empty()) {
    // Read only after the program is gone, when the file has its final content.
    std::ifstream file(outputFile, std::ios::binary);
    result.out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    ::unlink(outputFile.c_str());
  }
  return result;
}

// The parent's side of the pair. A value of -1 means closed, reaped or not yet started, and the
// destructor skips it.
struct Coprocess::Native {
  int input = -1;
  int output = -1;
  pid_t pid = -1;
};

Coprocess::Coprocess(const std::string& path, const std::vector<std::string>& arguments)
    : native_(std::make_unique<Native>()) {
  std::array<int, 2> in{};
  std::array<int, 2> out{};
  if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> argumentTexts{path};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = pointersTo(argumentTexts);
  pid_t pid = 0;
  // No attributes and the plain environment: signal settings and standard error are shared with
  // the test runner.
  const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  native_->input = in[1];
  native_->output = out[0];
  if (spawned != 0) throw std::runtime_error("spawn failed");
  native_->pid = pid;
}

Coprocess::~Coprocess() {
  if (native_->pid > 0) {
    ::kill(native_->pid, SIGKILL);
    ::waitpid(native_->pid, nullptr, 0);
  }
  if (native_->input >= 0) ::close(native_->input);
  if (native_->output >= 0) ::close(native_->output);
}

void Coprocess::write(std::string_view bytes) {
  // A single write that must take everything; a short count is an error and is not resumed.
  if (::write(native_->input, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write to the coprocess failed");
  }
}

// If "a\nb" arrives in one read, this call returns "a\n" and "b" waits in pending_ for the next.
// On time out or end of file the unfinished line also stays there, and the caller gets nullopt.
std::optional<std::string> Coprocess::readLine(std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (pending_.find('\n') == std::string::npos) {
    pollfd ready{native_->output, POLLIN, 0};
    if (::poll(&ready, 1, millisecondsUntil(deadline)) <= 0) return std::nullopt;
    std::array<char, 4096> buffer{};
    const ssize_t got = ::read(native_->output, buffer.data(), buffer.size());
    if (got <= 0) return std::nullopt;
    pending_.append(buffer.data(), static_cast<std::size_t>(got));
  }
  const std::size_t end = pending_.find('\n') + 1;
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end);
  return line;
}

// Closing the input is what tells a program reading to end of file to stop, so it comes before the
// wait. The program then has 10 seconds before it is killed; an end by signal gives -1.
int Coprocess::finish() {
  ::close(native_->input);
  native_->input = -1;
  const int status = waitOrKill(native_->pid, Clock::now() + std::chrono::seconds(10));
  // Already reaped, so the destructor must not signal this pid again.
  native_->pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tolbrix::testing
