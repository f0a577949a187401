/*
 * Writes byte blocks to a Windows handle in a loop, and binds a buffered output to a standard
 * stream whose flushed bytes go through that loop.
 */
#include "platform/handle_writer.h"

#include <cerrno>

#include "platform/win32_errors.h"

namespace tolbrix::platform {

int writeAllTo(HANDLE handle, std::string_view bytes, WriteFileCall write) {
  // A missing standard handle is a closed one.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return EBADF;
  while (!bytes.empty()) {
    DWORD written = 0;
    if (write(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0) {
      return errnoOfWindowsError(::GetLastError());
    }
    // A call that succeeds but takes nothing would leave `bytes` unchanged and repeat for ever.
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

HandleWriter::HandleWriter(DWORD stream, std::span<char> buffer, WriteFileCall write)
    : BufferedOutput(buffer),
      handle_(::GetStdHandle(stream)),
      write_(write != nullptr ? write : &::WriteFile) {}

}  // namespace tolbrix::platform
