/*
 * Starts a program as a job on a fresh pseudo-terminal through a forked session leader, and lets
 * the test type, signal, hang up and collect what came out. Four pipes tie the processes together:
 * the leader reports the job's pid and wait statuses, the test sends it commands, the job's errors
 * come back, and a go-ahead byte holds the job until its process group is set. Everything the
 * child needs is laid out before the fork. The waiting calls read the terminal as they go, and
 * finish() takes the settings before it closes the slave and gathers the remaining output.
 */
#include "testing/posix/pty_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "testing/run_binary.h"

namespace tolbrix::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Close-on-exec keeps these descriptors out of the program the job becomes. A write end left open
// there would keep a reader from ever seeing end of file.
std::array<int, 2> makePipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return ends;
}

// The -1 makes a second call do nothing, so an explicit close and the destructor can both come
// here.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Never negative, because poll takes a negative timeout as "wait for ever". Fractions are dropped:
// 0.9 ms left gives 0.
int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads one whole int from the leader, or gives up at the deadline.
std::optional<int> readWord(int fd, Clock::time_point deadline) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, remainingMs(deadline)) <= 0) return std::nullopt;
  int word = 0;
  // The leader writes a pid_t and then ints, both four bytes on Linux, and a pipe passes writes
  // this small whole. A short read therefore means that the leader has closed its end.
  if (::read(fd, &word, sizeof word) != static_cast<ssize_t>(sizeof word)) return std::nullopt;
  return word;
}

// Stops at end of file, on a read error or at the deadline, and in each case returns what has
// arrived. A master whose slaves are all closed ends with an error (EIO) rather than with end of
// file, so both count as the end.
std::string readToEnd(int fd, Clock::time_point deadline) {
  std::string bytes;
  std::array<char, 4096> buffer{};
  pollfd ready{fd, POLLIN, 0};
  while (::poll(&ready, 1, remainingMs(deadline)) > 0) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

// Turns a raw wait status into kind and number: exit(3) gives exited with 3, a death by SIGKILL
// gives signalled with 9. What is left after the three tests is a continue, which carries no
// number.
JobEvent eventOf(int status) {
  if (WIFEXITED(status)) return {JobEvent::Kind::exited, WEXITSTATUS(status)};
  if (WIFSIGNALED(status)) return {JobEvent::Kind::signalled, WTERMSIG(status)};
  if (WIFSTOPPED(status)) return {JobEvent::Kind::stopped, WSTOPSIG(status)};
  return {JobEvent::Kind::continued, 0};
}

// Cooked, as a login terminal starts, but with output bytes passed through untranslated so that
// the test sees exactly what the program wrote. VMIN, VTIME and the speed differ from the wait
// settings, so that a partial restore shows.
termios startingSettings(int slave) {
  termios settings{};
  if (::tcgetattr(slave, &settings) != 0) throw std::runtime_error("tcgetattr failed");
  settings.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  settings.c_iflag |= IXON | ICRNL;
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_cc[VMIN] = 4;
  settings.c_cc[VTIME] = 3;
  ::cfsetispeed(&settings, B19200);
  ::cfsetospeed(&settings, B19200);
  // tcsetattr reports success when any one of the changes took hold, so the settings are read
  // back, and that copy is what later comparisons start from.
  if (::tcsetattr(slave, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr failed");
  ::tcgetattr(slave, &settings);
  return settings;
}

// Everything a forked child needs, prepared before the fork: after it only async-signal-safe calls.
struct JobPlan {
  const char* program;
  std::vector<char*> argv;
  std::vector<char*> envp;
  int input;
  int output;
  int errors;
  int goAhead;
  std::vector<int> ignored;
};

// Runs in the forked job. It blocks until the leader has set the job's process group and, if
// wanted, the foreground; a program started earlier could touch the terminal from the wrong group
// and be stopped. Exit code 127 means, as in a shell, that the program could not be executed.
[[noreturn]] void runJob(const JobPlan& plan) {
  char go = 0;
  while (::read(plan.goAhead, &go, 1) < 0 && errno == EINTR) {
  }
  // Every disposition as a shell starts a job, whatever the test runner left.
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  // Must follow the reset above, which would undo it. Ignored signals stay ignored across execve,
  // so the program starts with them that way.
  for (const int signal : plan.ignored) ::signal(signal, SIG_IGN);
  // The signal mask also survives fork and execve: a signal blocked in the test runner would
  // otherwise stay pending in the job and have no effect.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave a core file behind
  ::dup2(plan.input, 0);
  ::dup2(plan.output, 1);
  ::dup2(plan.errors, 2);
  ::execve(plan.program, plan.argv.data(), plan.envp.data());
  ::_exit(127);
}

// The session leader: the job's parent, which reports every change of the job on `events` and,
// as a shell's bg does, takes the terminal's foreground from the job when told so on `commands`.
[[noreturn]] void lead(const JobPlan& plan, int slave, bool foreground, int events, int commands,
                       std::array<int, 2> goAhead) {
  ::setsid();
  ::ioctl(slave, TIOCSCTTY, 0);
  ::signal(SIGHUP, SIG_IGN);   // outlive a hang-up, to report how the job took it
  ::signal(SIGTTOU, SIG_IGN);  // set the foreground from the background
  ::signal(SIGCHLD, SIG_DFL);  // an inherited SIG_IGN would reap the job behind the leader's back
  // Forked only after the leader has its session and controlling terminal, so that the job
  // inherits both. setpgid below also needs the two to be in the same session.
  const pid_t job = ::fork();
  if (job == 0) {
    ::close(goAhead[1]);
    runJob(plan);
  }
  ::setpgid(job, job);
  // The job is still waiting for its go-ahead byte, so there is no race between this and its first
  // terminal access.
  if (foreground) ::tcsetpgrp(slave, job);
  // Without these the test times out waiting, which says more than an exit code here would.
  if (::write(events, &job, sizeof job) != sizeof job || ::write(goAhead[1], "g", 1) != 1) {
    ::_exit(1);
  }
  // Each round gives a command up to 5 ms to arrive and then looks at the job without blocking, so
  // one process serves both without threads or signal handlers.
  for (;;) {
    pollfd command{commands, POLLIN, 0};
    char what = 0;
    if (::poll(&command, 1, 5) == 1 && ::read(commands, &what, 1) == 1 && what == 'b') {
      ::tcsetpgrp(slave, ::getpgrp());
    }
    int status = 0;
    // The two extra flags make stops and continues show up as well as the end. A result of 0 means
    // nothing has changed since the last look.
    const pid_t changed = ::waitpid(job, &status, WNOHANG | WUNTRACED | WCONTINUED);
    if (changed == 0 || (changed < 0 && errno == EINTR)) continue;
    if (changed < 0) ::_exit(1);
    if (::write(events, &status, sizeof status) != sizeof status) ::_exit(1);
    // Nothing can follow a final status, so the leader goes too, and the test can then reap it
    // without a kill.
    if (WIFEXITED(status) || WIFSIGNALED(status)) ::_exit(0);
  }
}

}  // namespace

std::string JobEvent::describe() const {
  switch (kind) {
    case Kind::exited:
      return "exited with " + std::to_string(value);
    case Kind::signalled:
      return std::string("ended by ") + ::strsignal(value);
    case Kind::stopped:
      return std::string("stopped by ") + ::strsignal(value);
    case Kind::continued:
      return "continued";
  }
  return "?";
}

PseudoTerminal::PseudoTerminal() {
  // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal; the
  // leader claims it later for its new session.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::array<char, 128> name{};
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
      ::ptsname_r(master_, name.data(), name.size()) != 0) {
    // A constructor that throws gets no destructor call, so the master has to be closed by hand
    // here and below.
    closeMaster();
    throw std::runtime_error("no pseudo-terminal");
  }
  slave_ = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) {
    closeMaster();
    throw std::runtime_error("cannot open the pseudo-terminal's slave");
  }
}

PseudoTerminal::~PseudoTerminal() {
  closeSlave();
  closeMaster();
}

void PseudoTerminal::closeMaster() {
  closeFd(master_);
}
void PseudoTerminal::closeSlave() {
  closeFd(slave_);
}

// The order matters: settings first, because they decide how typed keys are queued and echoed,
// then the keys, then the suspension, and the program last. Suspending earlier would hold back the
// echo that the loop waits for.
PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const PtyOptions& options) {
  before_ = startingSettings(terminal_.slave());
  if (!options.typedAhead.empty()) {
    type(options.typedAhead);
    // Each printable key and CR echoes at least one byte: then the keys are in the input queue.
    const auto deadline = Clock::now() + kPatience;
    while (terminalOutput_.size() < options.typedAhead.size() && Clock::now() < deadline) {
      readTerminal(10ms);
    }
  }
  if (options.outputSuspended && ::tcflow(terminal_.slave(), TCOOFF) != 0) {
    throw std::runtime_error("tcflow failed");
  }
  startLeader(program, arguments, options);
}

void PtySession::startLeader(const std::string& program, const std::vector<std::string>& arguments,
                             const PtyOptions& options) {
  const auto events = makePipe();
  const auto commands = makePipe();
  const auto errors = makePipe();
  const auto goAhead = makePipe();
  // A value of -1 marks an end that does not exist: only a pipe has a read end, and the cleanup
  // after the fork skips negative entries.
  std::array<int, 2> output{-1, -1};
  int input = terminal_.slave();
  int devNull = -1;
  if (options.input == Stream::devNull) {
    devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    input = devNull;
  } else if (options.input != Stream::terminal) {
    throw std::invalid_argument("input is the terminal or /dev/null");
  }
  if (options.output == Stream::pipe) {
    output = makePipe();
  } else if (options.output == Stream::file) {
    // mkostemp writes the chosen name over the X's in place. From then on a non-empty outputFile_
    // also tells finish() where the output is and the destructor what to remove.
    outputFile_ = ::testing::TempDir() + "tolbrix_pty_XXXXXX";
    output[1] = ::mkostemp(outputFile_.data(), O_CLOEXEC);
  } else if (options.output == Stream::terminal) {
    // A duplicate, so that the cleanup after the fork can close it like a pipe end while the slave
    // itself stays open for reading settings. The lower bound of 3 keeps it clear of the standard
    // descriptors.
    output[1] = ::fcntl(terminal_.slave(), F_DUPFD_CLOEXEC, 3);
  } else {
    throw std::invalid_argument("output is the terminal, a pipe or a file");
  }

  // The plan holds pointers into program, arguments and environment_, not copies, so none of these
  // may change before the fork. The child then works on its own copy of the memory.
  JobPlan plan{program.c_str(), {}, {}, input, output[1], errors[1], goAhead[0], options.ignored};
  plan.argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& word : arguments) plan.argv.push_back(const_cast<char*>(word.c_str()));
  plan.argv.push_back(nullptr);
  environment_ = mergedEnvironment(options.environment);
  for (std::string& entry : environment_) plan.envp.push_back(entry.data());
  plan.envp.push_back(nullptr);

  leader_ = ::fork();
  if (leader_ < 0) throw std::runtime_error("fork failed");
  if (leader_ == 0) {
    // A terminal is hung up only when the last copy of its master closes. Without this, the copies
    // in the leader and the job would make hangUp() have no effect.
    terminal_.closeMaster();
    lead(plan, terminal_.slave(), options.foreground, events[1], commands[0], goAhead);
  }
  // The child holds its own copies of these. A write end kept open here would stop the reads of
  // events, errors and output from reaching end of file.
  for (const int fd :
       {events[1], commands[0], errors[1], output[1], goAhead[0], goAhead[1], devNull}) {
    if (fd >= 0) ::close(fd);
  }
  events_ = events[0];
  commands_ = commands[1];
  errors_ = errors[0];
  output_ = output[0];
  // The first word on this pipe is the job's pid; every later one is a wait status, left for
  // nextEvent() to read.
  const auto job = readWord(events_, Clock::now() + kPatience);
  if (!job) throw std::runtime_error("the session leader did not start the job");
  job_ = *job;
}

PtySession::~PtySession() {
  // No signal is sent once the job has ended, because the leader has reaped it by then and its pid
  // may belong to another process.
  if (!ended_ && job_ > 0) ::kill(job_, SIGKILL);
  if (leader_ > 0) {
    if (!ended_) ::kill(leader_, SIGKILL);
    ::waitpid(leader_, nullptr, 0);
  }
  for (int* fd : {&events_, &commands_, &errors_, &output_}) closeFd(*fd);
  if (!outputFile_.empty()) ::unlink(outputFile_.c_str());
}

// Fails once the terminal is hung up, which the caller sees as nullopt.
std::optional<termios> PtySession::settingsNow() const {
  termios settings{};
  if (::tcgetattr(terminal_.slave(), &settings) != 0) return std::nullopt;
  return settings;
}

void PtySession::setSettings(const termios& settings) {
  if (::tcsetattr(terminal_.slave(), TCSANOW, &settings) != 0) {
    throw std::runtime_error("tcsetattr failed");
  }
}

// The keys go out in a single write, and one that is cut short counts as a failure instead of
// being continued.
void PtySession::type(std::string_view keys) {
  if (::write(terminal_.master(), keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("typing failed");
  }
}

void PtySession::signal(int number) {
  ::kill(job_, number);
}

bool PtySession::sendToBackground() {
  if (::write(commands_, "b", 1) != 1) return false;
  // The master side tells the slave's foreground group without being its controlling terminal.
  const auto deadline = Clock::now() + kPatience;
  // setsid made the leader head of its own process group, so the group's id equals its pid and
  // leader_ can be compared directly.
  while (::tcgetpgrp(terminal_.master()) != leader_) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

void PtySession::hangUp() {
  terminal_.closeMaster();
}

void PtySession::readTerminal(std::chrono::milliseconds patience) {
  if (terminal_.master() < 0) {
    // With the master gone there is nothing to read, but the callers loop on this function, so it
    // sleeps to keep them from spinning.
    std::this_thread::sleep_for(patience);
    return;
  }
  pollfd ready{terminal_.master(), POLLIN, 0};
  if (::poll(&ready, 1, static_cast<int>(patience.count())) <= 0) return;
  std::array<char, 4096> buffer{};
  const ssize_t got = ::read(terminal_.master(), buffer.data(), buffer.size());
  if (got > 0) terminalOutput_.append(buffer.data(), static_cast<std::size_t>(got));
}

// Searches everything received since the session began, not just new bytes, so text that came
// earlier, even as echo, matches at once.
bool PtySession::awaitOutput(std::string_view text, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (terminalOutput_.find(text) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    readTerminal(std::chrono::milliseconds(remainingMs(deadline)));
  }
  return true;
}

// A change of settings wakes nobody, so they are looked at again after at most about 5 ms of
// reading the terminal. They are checked at least once, even with no patience left.
bool PtySession::awaitSettings(bool (*wanted)(const termios&), std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    const auto now = settingsNow();
    if (now && wanted(*now)) return true;
    if (Clock::now() >= deadline) return false;
    readTerminal(5ms);
  }
}

// Alternates between the event pipe and the terminal: a job that had filled the terminal's buffer
// would block in its write and never reach the change waited for here.
std::optional<JobEvent> PtySession::nextEvent(std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    pollfd ready{events_, POLLIN, 0};
    if (::poll(&ready, 1, 0) > 0) break;
    if (Clock::now() >= deadline) return std::nullopt;
    readTerminal(std::min<std::chrono::milliseconds>(10ms, patience));
  }
  // The status is already in the pipe, so it is read even when the deadline passes just now: poll
  // with a timeout of 0 still reports ready data.
  const auto status = readWord(events_, deadline);
  if (!status) return std::nullopt;
  const JobEvent event = eventOf(*status);
  if (event.ended()) ended_ = true;
  return event;
}

// Stops and continues on the way are passed over; only the end goes into the result. When time
// runs out, job and leader are killed and result.end stays nullopt.
PtyResult PtySession::finish(std::chrono::milliseconds patience) {
  PtyResult result;
  const auto deadline = Clock::now() + patience;
  while (!ended_) {
    const auto event = nextEvent(std::chrono::milliseconds(remainingMs(deadline)));
    if (!event) break;
    if (event->ended()) result.end = event;
  }
  if (!ended_) {
    ::kill(job_, SIGKILL);
    ::kill(leader_, SIGKILL);
  }
  // Settings and unread input can be asked for only while the slave is open, so both come before
  // closeSlave(). After a hang-up the two calls fail and the fields stay empty.
  result.settingsAfter = settingsNow();
  if (int unread = 0; ::ioctl(terminal_.slave(), TIOCINQ, &unread) == 0)
    result.unreadInput = unread;
  ::waitpid(leader_, nullptr, 0);
  // Marks the leader as reaped and the job as over, so the destructor neither signals nor waits
  // for pids that may be in use again.
  leader_ = -1;
  ended_ = true;
  // While this process holds the slave, the master never reports an end, and the read below would
  // last its whole patience.
  terminal_.closeSlave();
  if (terminal_.master() >= 0) {
    terminalOutput_ += readToEnd(terminal_.master(), Clock::now() + kPatience);
  }
  // With output on the terminal, the result is the full transcript, including the echo of typed
  // keys.
  result.out = output_ >= 0 || !outputFile_.empty() ? collectOutput() : terminalOutput_;
  result.err = readToEnd(errors_, Clock::now() + kPatience);
  return result;
}

std::string PtySession::collectOutput() {
  if (output_ >= 0) return readToEnd(output_, Clock::now() + kPatience);
  std::ifstream file(outputFile_, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string settingsDifference(const termios& expected, const termios& actual) {
  std::ostringstream differences;
  // Adds one entry for each field that differs: c_line 0 found as 1 gives "c_line 0 became 1; ".
  // Equal fields add nothing, which leaves the result empty when all match.
  const auto compare = [&](const char* field, unsigned long want, unsigned long got) {
    if (want != got) differences << field << " " << want << " became " << got << "; ";
  };
  compare("c_iflag", expected.c_iflag, actual.c_iflag);
  compare("c_oflag", expected.c_oflag, actual.c_oflag);
  compare("c_cflag", expected.c_cflag, actual.c_cflag);
  compare("c_lflag", expected.c_lflag, actual.c_lflag);
  compare("c_line", expected.c_line, actual.c_line);
  for (std::size_t i = 0; i < NCCS; ++i) {
    const std::string field = "c_cc[" + std::to_string(i) + "]";
    compare(field.c_str(), expected.c_cc[i], actual.c_cc[i]);
  }
  compare("input speed", ::cfgetispeed(&expected), ::cfgetispeed(&actual));
  compare("output speed", ::cfgetospeed(&expected), ::cfgetospeed(&actual));
  return differences.str();
}

}  // namespace tolbrix::testing
