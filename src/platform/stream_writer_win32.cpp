#include "platform/stream_writer_win32.h"

#include <cerrno>

#include "platform/errors_win32.h"

namespace tolbrix::platform {

int writeAll(HANDLE handle, std::string_view bytes, WriteFileCall write) {
  // A missing standard handle is a closed one.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return EBADF;
  while (!bytes.empty()) {
    DWORD written = 0;
    if (write(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0) {
      return errnoOfWindowsError(::GetLastError());
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

StreamWriter::StreamWriter(int stream, std::span<char> buffer, WriteFileCall write)
    : BufferedOutput(buffer),
      handle_(::GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)),
      write_(write != nullptr ? write : &::WriteFile) {}

// The standard handles are the process's: nothing to close, and nothing reported only then. Out
// of line, as the class's key function: its virtual table is then made here alone, not also in
// each test built with RTTI, which link-time optimisation would find differs from this one.
int StreamWriter::closeStream(bool /*wrote*/) {
  return 0;
}

}  // namespace tolbrix::platform
