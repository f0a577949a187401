#include "platform/stream_writer_win32.h"

#include <algorithm>
#include <cerrno>

#include "frame/character_reader.h"
#include "platform/errors_win32.h"

namespace tolbrix::platform {
namespace {

using frame::CharacterRead;

// Static, not on the stack, which may be small.
std::array<WCHAR, 256> consoleUnits;

bool isAscii(std::string_view bytes) {
  return std::none_of(bytes.begin(), bytes.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Turns the characters at the front of `bytes` into UTF-16 in `units`, as many as fit, and takes
// them off `bytes`; a character cut short by the end stays there. A byte that starts no character
// (no text of the program has one) becomes U+FFFD.
std::size_t toUtf16(std::string_view& bytes, std::span<WCHAR> units) {
  std::size_t count = 0;
  while (!bytes.empty() && count + 2 <= units.size()) {
    const CharacterRead read = frame::readCharacter(bytes, true);
    if (read.kind == CharacterRead::Kind::truncated) break;
    const char32_t code = read.kind == CharacterRead::Kind::character ? read.code : 0xFFFD;
    const frame::Utf16Units utf16 = frame::utf16Units(code);
    for (std::size_t i = 0; i < utf16.count; ++i) units[count++] = utf16.units[i];
    bytes.remove_prefix(read.length);
  }
  return count;
}

int writeAllUnits(HANDLE handle, std::span<const WCHAR> units, const StreamCalls& calls) {
  while (!units.empty()) {
    DWORD written = 0;
    if (calls.writeConsole(handle, units.data(), static_cast<DWORD>(units.size()), &written,
                           nullptr) == 0) {
      return errnoOfWindowsError(::GetLastError());
    }
    if (written == 0) return EIO;
    units = units.subspan(written);
  }
  return 0;
}

}  // namespace

StreamCalls systemStreamCalls() {
  return {&::WriteFile, &::GetConsoleMode, &::WriteConsoleW};
}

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

// Standard output writes ASCII alone, so it never asks what its handle is.
StreamWriter::StreamWriter(int stream, std::span<char> buffer, StreamCalls calls)
    : BufferedOutput(buffer),
      handle_(::GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)),
      calls_(calls),
      device_(stream == 2 ? Device::unknown : Device::bytes) {}

int StreamWriter::handOver(std::string_view bytes) {
  if (device_ == Device::unknown && !isAscii(bytes)) {
    DWORD mode = 0;
    device_ = calls_.getConsoleMode(handle_, &mode) != 0 ? Device::console : Device::bytes;
  }
  if (device_ != Device::console) return writeAll(handle_, bytes, calls_.writeFile);
  return writeToConsole(bytes);
}

int StreamWriter::writeToConsole(std::string_view bytes) {
  while (pendingLength_ > 0 && !bytes.empty()) {
    pending_[pendingLength_++] = bytes.front();
    bytes.remove_prefix(1);
    std::string_view held(pending_.data(), pendingLength_);
    if (frame::readCharacter(held, true).kind == CharacterRead::Kind::truncated) continue;
    pendingLength_ = 0;
    if (const int error = writeCharacters(held); error != 0) return error;
  }
  if (pendingLength_ > 0) return 0;
  if (const int error = writeCharacters(bytes); error != 0) return error;
  std::copy(bytes.begin(), bytes.end(), pending_.begin());
  pendingLength_ = bytes.size();
  return 0;
}

// Writes the characters of `bytes` and leaves there what the end cut short.
int StreamWriter::writeCharacters(std::string_view& bytes) {
  for (;;) {
    const std::size_t count = toUtf16(bytes, consoleUnits);
    if (count == 0) return 0;
    const int error = writeAllUnits(handle_, std::span(consoleUnits.data(), count), calls_);
    if (error != 0) return error;
  }
}

// The standard handles are the process's: nothing to close, and nothing reported only then. A
// character the text ended inside is shown as U+FFFD.
int StreamWriter::closeStream(bool /*wrote*/) {
  if (pendingLength_ == 0) return 0;
  pendingLength_ = 0;
  constexpr std::array<WCHAR, 1> kReplacement{0xFFFD};
  return writeAllUnits(handle_, kReplacement, calls_);
}

}  // namespace tolbrix::platform
