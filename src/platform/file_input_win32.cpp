#include "platform/file_input_win32.h"

#include <atomic>
#include <cerrno>

#include "platform/errors_win32.h"
#include "platform/file_identity_win32.h"
#include "platform/file_name_win32.h"

namespace tolbrix::platform {
namespace {

// Whether Ctrl-C or Ctrl-Break was pressed at the console being read. The handler passes the
// event on, to the handler that ends the process as Windows ends any program on Ctrl-C.
std::atomic<bool> interrupted = false;

BOOL WINAPI noteInterrupt(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) interrupted = true;
  return FALSE;
}

}  // namespace

FileInput::FileInput(HANDLE handle, bool standardInput)
    : handle_(handle),
      standardInput_(standardInput),
      type_(::GetFileType(handle)),
      console_(type_ == FILE_TYPE_CHAR) {
  if (console_) ::SetConsoleCtrlHandler(&noteInterrupt, TRUE);
}

FileInput::~FileInput() {
  if (console_) ::SetConsoleCtrlHandler(&noteInterrupt, FALSE);
  if (!standardInput_) ::CloseHandle(handle_);
}

long FileInput::read(std::span<char> buffer, int& error) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
    error = EBADF;
    return -1;
  }
  DWORD got = 0;
  // A console read cut short by Ctrl-C may succeed and still leave its error behind.
  ::SetLastError(ERROR_SUCCESS);
  const bool read =
      ::ReadFile(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) != 0;
  const DWORD failure = ::GetLastError();
  // That is no end of input: the process ends as any program does on Ctrl-C, now, before anything
  // is answered as if input had ended (the console's handler may come a little later).
  if (got == 0 && console_ && (failure == ERROR_OPERATION_ABORTED || interrupted)) {
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
  }
  if (read) return static_cast<long>(got);
  // A pipe whose writer has gone has ended.
  if (failure == ERROR_BROKEN_PIPE) return 0;
  error = errnoOfWindowsError(failure);
  return -1;
}

frame::OwnOutput FileInput::readsOwnOutput() const {
  if (type_ != FILE_TYPE_DISK) return frame::OwnOutput::no;
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (::GetFileType(output) != FILE_TYPE_DISK) return frame::OwnOutput::no;
  const auto identities = identitiesOf(handle_, output);
  const frame::OwnOutput same =
      identities ? sameFile(identities->first, identities->second) : frame::OwnOutput::cannotTell;
  if (same == frame::OwnOutput::no) return same;
  LARGE_INTEGER at{};
  LARGE_INTEGER size{};
  if (::SetFilePointerEx(handle_, LARGE_INTEGER{}, &at, FILE_CURRENT) == 0 ||
      ::GetFileSizeEx(handle_, &size) == 0) {
    return frame::OwnOutput::cannotTell;
  }
  return at.QuadPart < size.QuadPart ? same : frame::OwnOutput::no;
}

frame::ByteInput* FileInputs::open(std::string_view name, int& error) {
  input_.reset();
  if (name == "-") return &input_.emplace(::GetStdHandle(STD_INPUT_HANDLE), true);
  const wchar_t* const path = systemFileName(name, error);
  if (path == nullptr) return nullptr;
  const HANDLE handle =
      ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return &input_.emplace(handle, false);
  const DWORD failure = ::GetLastError();
  // Windows refuses to open a folder as a file; say what Linux says when it is read.
  const DWORD attributes = ::GetFileAttributesW(path);
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  error = folder ? EISDIR : errnoOfWindowsError(failure);
  return nullptr;
}

}  // namespace tolbrix::platform
