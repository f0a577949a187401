/*
 * Runs child processes with redirected standard handles, either to their end with runBinary or
 * line by line with Coprocess. Both make their pipes with makePipe and launch through start, which
 * builds the command line and environment. runBinary then lets go of the child's ends, drains the
 * pipes on threads of their own while it waits for the process with a time limit, and joins those
 * threads before it returns the result they write into. Coprocess keeps its pipe ends and process
 * in Native, and text read beyond a line in pending_.
 */
#include "testing/run_binary.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>

#include "testing/scratch_file.h"

namespace tolbrix::testing {
namespace {

using Clock = std::chrono::steady_clock;

// An inheritable handle, closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  // The source is left null, so just one of the two closes the handle.
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    reset();
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }
  [[nodiscard]] HANDLE get() const { return handle_; }
  void reset() {
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, so neither value is closed.
    // Setting null afterwards makes a second reset, or the destructor after an early one, do
    // nothing.
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

SECURITY_ATTRIBUTES inheritable() {
  return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// A pipe whose end for the child is inheritable and whose end for the test is not.
std::pair<Handle, Handle> makePipe(bool childWrites) {
  SECURITY_ATTRIBUTES attributes = inheritable();
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  // Both ends start out inheritable, and the test's end is then taken back. A child that inherited
  // the writing end of its own input would never see that input end.
  if (::CreatePipe(&reader, &writer, &attributes, 0) == 0) throw std::runtime_error("CreatePipe");
  ::SetHandleInformation(childWrites ? reader : writer, HANDLE_FLAG_INHERIT, 0);
  return {Handle(reader), Handle(writer)};
}

// The UTF-16 of UTF-8 `text`, as the child's wide command line takes it; bytes that are no UTF-8
// fail the test rather than reach the child as something else.
std::wstring wide(const std::string& text) {
  // MultiByteToWideChar rejects a length of 0, which would look like invalid UTF-8 below.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call only counts the UTF-16 units. As the length is given, no terminator is counted
  // or written.
  const int units =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (units == 0) throw std::runtime_error("no UTF-8: " + text);
  std::wstring converted(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, converted.data(), units);
  return converted;
}

Handle openForChild(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES attributes = inheritable();
  const HANDLE handle = ::CreateFileW(wide(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &attributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  return Handle(handle);
}

// One argument as the C runtime splits a command line: quoted, with the backslashes before a
// quote doubled and the quote escaped.
void appendQuoted(std::string& line, const std::string& argument) {
  line += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote. One backslash and a quote become 2 * 1 + 1 = 3
    // backslashes and the quote, while the one in a\b stays single.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

std::string commandLine(const std::string& path, const std::vector<std::string>& arguments) {
  std::string line;
  appendQuoted(line, path);
  for (const std::string& argument : arguments) {
    line += ' ';
    appendQuoted(line, argument);
  }
  return line;
}

std::string environmentBlock(const std::vector<std::string>& overrides) {
  std::string block;
  for (const std::string& entry : mergedEnvironment(overrides)) block.append(entry).append(1, '\0');
  // Each entry ends in a NUL, and one more NUL ends the block.
  block.append(1, '\0');
  return block;
}

// Reads `pipe` to its end into `sink`, noting when the first byte came.
void drain(HANDLE pipe, std::string& sink, Clock::time_point started,
           std::chrono::duration<double>* firstByte) {
  std::array<char, 4096> buffer{};
  DWORD got = 0;
  // ReadFile fails once the last writing handle is closed and the pipe is empty, which is the
  // normal way out of this loop.
  while (::ReadFile(pipe, buffer.data(), buffer.size(), &got, nullptr) != 0 && got != 0) {
    // The sink is empty only until the first append, so the time is taken once.
    if (firstByte != nullptr && sink.empty()) *firstByte = Clock::now() - started;
    sink.append(buffer.data(), got);
  }
}

// Started with the wide call: the ANSI one would fold what the code page lacks before the child
// could see it.
PROCESS_INFORMATION start(const std::string& path, const std::vector<std::string>& arguments,
                          HANDLE input, HANDLE output, HANDLE errors,
                          const std::vector<std::string>& environment) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The three handles are passed as they are. A null output, which StandardOutput::closed leaves,
  // gives the child no standard output.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  // CreateProcessW may write into its command line, so it needs a mutable buffer.
  std::wstring line = wide(commandLine(path, arguments));
  std::string block = environmentBlock(environment);
  PROCESS_INFORMATION process{};
  // Inheritance is on, so the child gets every inheritable handle, not just these three. With no
  // overrides the null block passes on this process's environment. The flags do not ask for a
  // Unicode block, so the bytes are read as ANSI, matching GetEnvironmentStringsA.
  if (::CreateProcessW(wide(path).c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                       environment.empty() ? nullptr : block.data(), nullptr, &startup,
                       &process) == 0) {
    // Read before the message is built, as later calls may change the last error.
    const DWORD error = ::GetLastError();
    throw std::runtime_error("CreateProcess failed for " + path + ": Windows error " +
                             std::to_string(error));
  }
  ::CloseHandle(process.hThread);
  // The caller now owns hProcess and must close it.
  return process;
}

}  // namespace

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  char* strings = ::GetEnvironmentStringsA();
  for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1) {
    const std::string_view text(entry);
    // The search starts at 1 because Windows keeps entries whose names begin with the sign:
    // "=C:=C:\dir" yields "=C:=", not just "=".
    const std::string_view nameAndSign = text.substr(0, text.find('=', 1) + 1);
    bool overridden = false;
    for (const std::string& o : overrides) overridden = overridden || o.starts_with(nameAndSign);
    if (!overridden) merged.emplace_back(text);
  }
  ::FreeEnvironmentStringsA(strings);
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

ProcessResult runBinary(const std::string& path, const std::vector<std::string>& arguments,
                        const RunOptions& options) {
  Handle input = openForChild(options.inputFile.empty() ? "NUL" : options.inputFile, GENERIC_READ,
                              OPEN_EXISTING);
  auto [errReader, errWriter] = makePipe(true);
  // Stays null unless the output is a pipe that is read, and that decides below whether a thread
  // drains it.
  Handle outReader;
  Handle output;
  std::optional<ScratchFile> outputFile;
  switch (options.output) {
    case StandardOutput::pipe:
    case StandardOutput::readerGone:
      std::tie(outReader, output) = makePipe(true);
      // Closed before the child starts, so its very first write already fails.
      if (options.output == StandardOutput::readerGone) outReader.reset();
      break;
    case StandardOutput::file:
      // ScratchFile creates the file empty, so TRUNCATE_EXISTING finds one to open. It is removed
      // when this function ends, even by an exception.
      outputFile.emplace("");
      output = openForChild(outputFile->path(), GENERIC_WRITE, TRUNCATE_EXISTING);
      break;
    case StandardOutput::devFull:
      // Under Wine, Linux's /dev/full: every write fails as on a full disk.
      output = openForChild("/dev/full", GENERIC_WRITE, OPEN_EXISTING);
      break;
    case StandardOutput::closed:
      break;
    case StandardOutput::appended:
      // With the right to append but not to write elsewhere, every write lands at the end of the
      // file, wherever the file pointer stands.
      output = openForChild(options.outputFile, FILE_APPEND_DATA | SYNCHRONIZE, OPEN_EXISTING);
      break;
    case StandardOutput::overwritten:
      // Nothing is truncated: writes start at offset 0, and old bytes beyond them remain.
      output = openForChild(options.outputFile, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
      break;
    case StandardOutput::emptied:
      output = openForChild(options.outputFile, GENERIC_WRITE, TRUNCATE_EXISTING);
      break;
  }

  ProcessResult result;
  const auto started = Clock::now();
  const PROCESS_INFORMATION process =
      start(path, arguments, input.get(), output.get(), errWriter.get(), options.environment);
  // While this process held errWriter, errReader would never end, and the join below would block
  // even after the child had exited.
  input.reset();
  output.reset();
  errWriter.reset();
  std::thread outThread;
  if (outReader.get() != nullptr) {
    outThread =
        std::thread(drain, outReader.get(), std::ref(result.out), started, &result.firstOutput);
  }
  // Only standard output is timed, so no place for a first byte is given here.
  std::thread errThread(drain, errReader.get(), std::ref(result.err), started, nullptr);
  const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(options.patience);
  const bool exited = ::WaitForSingleObject(process.hProcess,
                                            static_cast<DWORD>(patience.count())) == WAIT_OBJECT_0;
  // TerminateProcess only asks for the end, so a second wait makes sure the process is gone before
  // the time is taken.
  if (!exited) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  result.elapsed = Clock::now() - started;
  DWORD code = 0;
  // A run ended for taking too long did not exit: its code stays -1, as on Linux.
  if (exited && ::GetExitCodeProcess(process.hProcess, &code) != 0) {
    // Codes above the range of int turn negative: 0xC0000005 becomes -1073741819.
    result.exitCode = static_cast<int>(code);
  }
  ::CloseHandle(process.hProcess);
  if (outThread.joinable()) outThread.join();
  errThread.join();
  // Read only after the child has ended, when all it wrote to the file is there.
  if (outputFile) result.out = outputFile->bytes();
  return result;
}

// A null process means that finish has already collected the exit code.
struct Coprocess::Native {
  Handle input;
  Handle output;
  Handle process;
};

Coprocess::Coprocess(const std::string& path, const std::vector<std::string>& arguments)
    : native_(std::make_unique<Native>()) {
  auto [inReader, inWriter] = makePipe(false);
  auto [outReader, outWriter] = makePipe(true);
  // The child shares the test's standard error. inReader and outWriter close when the constructor
  // returns, leaving the child's copies, so its exit ends the output pipe.
  const PROCESS_INFORMATION process =
      start(path, arguments, inReader.get(), outWriter.get(), ::GetStdHandle(STD_ERROR_HANDLE), {});
  native_->process = Handle(process.hProcess);
  native_->input = std::move(inWriter);
  native_->output = std::move(outReader);
}

Coprocess::~Coprocess() {
  // Ends a child that finish never collected or gave up on. The handles close afterwards with
  // native_.
  if (native_->process.get() != nullptr) ::TerminateProcess(native_->process.get(), 1);
}

void Coprocess::write(std::string_view bytes) {
  DWORD written = 0;
  // A short write counts as a failure too, so a normal return means that all the bytes went into
  // the pipe.
  if (::WriteFile(native_->input.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                  nullptr) == 0 ||
      written != bytes.size()) {
    throw std::runtime_error("write to the coprocess failed");
  }
}

std::optional<std::string> Coprocess::readLine(std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  while (pending_.find('\n') == std::string::npos) {
    DWORD waiting = 0;
    // A plain ReadFile would block with no time limit, so the pipe is peeked first. The peek fails
    // when the pipe is empty and the child's end closed; an unfinished line then stays in
    // pending_.
    if (::PeekNamedPipe(native_->output.get(), nullptr, 0, nullptr, &waiting, nullptr) == 0) {
      return std::nullopt;
    }
    if (waiting == 0) {
      // The deadline counts only while nothing is waiting, so output already in the pipe is read
      // even with a patience of 0.
      if (Clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    std::array<char, 4096> buffer{};
    DWORD got = 0;
    // Asking for no more than is waiting lets the read return at once.
    if (::ReadFile(native_->output.get(), buffer.data(), std::min<DWORD>(waiting, buffer.size()),
                   &got, nullptr) == 0) {
      return std::nullopt;
    }
    pending_.append(buffer.data(), got);
  }
  // With "ab\ncd" pending, end is 2 + 1 = 3: "ab\n" is returned and "cd" kept for the next call.
  const std::size_t end = pending_.find('\n') + 1;
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end);
  return line;
}

int Coprocess::finish() {
  // The end of its input is the child's cue to finish. If it has not done so within 10 seconds the
  // result is -1, and the process handle is kept so that the destructor can terminate it.
  native_->input.reset();
  const HANDLE process = native_->process.get();
  if (::WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  native_->process.reset();
  return static_cast<int>(code);
}

}  // namespace tolbrix::testing
