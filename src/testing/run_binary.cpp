/*
 * Spawns a program with its standard output and error on two pipes, reads both to their end, then
 * reaps the child and reports its exit code or signal. The order matters: this process closes its
 * own writing ends before it drains, as a pipe ends only when its last writer is gone, and it
 * drains before it waits, as a child blocked on a full pipe would never exit.
 */
#include "testing/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace tolbrix::testing {
namespace {

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The sign is part of the prefix, so an override "PATH=/x" replaces "PATH=/bin" but leaves
    // "PATHS=/y" alone.
    const std::string_view nameAndSign = text.substr(0, text.find('=') + 1);
    bool overridden = false;
    for (const std::string& o : overrides) overridden = overridden || o.starts_with(nameAndSign);
    if (!overridden) merged.emplace_back(text);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers borrow the strings' own buffers: `texts` must outlive them and stay unchanged until
// the spawn is done. The closing null is how argv and envp mark their end.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Waits on both pipes at once. Reading one to its end first could deadlock with a child that has
// filled the other. Takes over both descriptors and closes them.
void drainBoth(int outFd, int errFd, ProcessResult& result) {
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up may come alone, and the read of 0
      // bytes is what closes the pipe.
      if (fds.at(i).fd < 0 || fds.at(i).revents == 0) continue;
      std::array<char, 4096> buffer{};
      const ssize_t got = ::read(fds.at(i).fd, buffer.data(), buffer.size());
      if (got > 0) {
        sinks.at(i)->append(buffer.data(), static_cast<std::size_t>(got));
      } else {
        ::close(fds.at(i).fd);
        // poll skips negative descriptors, so the finished pipe no longer wakes the loop.
        fds.at(i).fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const RunOptions& options) {
  std::array<int, 2> out{};
  std::array<int, 2> err{};
  // The child gets the pipes only as descriptors 1 and 2: dup2 copies do not carry the
  // close-on-exec flag, while the originals close at the exec.
  if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.ownSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  std::vector<std::string> argumentTexts{path};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentTexts = mergedEnvironment(options.environment);
  std::vector<char*> argv = pointersTo(argumentTexts);
  std::vector<char*> envp = pointersTo(environmentTexts);

  ProcessResult result;
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) throw std::runtime_error("spawn failed");

  drainBoth(out[0], err[0], result);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.elapsed = std::chrono::steady_clock::now() - started;
  // At most one of these holds. A child killed by signal 9 keeps exitCode -1 and gets signal 9.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace tolbrix::testing
