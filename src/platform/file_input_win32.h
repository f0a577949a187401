#pragma once

#include <windows.h>

#include <optional>

#include "frame/input.h"

namespace tolbrix::platform {

// A file or standard input read with ReadFile, in binary: the bytes as they are.
class FileInput final : public frame::ByteInput {
 public:
  // `handle` is closed at the end unless it is standard input.
  FileInput(HANDLE handle, bool standardInput);
  ~FileInput() override;
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;

  long read(std::span<char> buffer, int& error) override;
  // Everything but a disk file may wait for more: a pipe, a console.
  [[nodiscard]] bool mayWait() const override { return type_ != FILE_TYPE_DISK; }
  // The same file as standard output (see sameFile), not yet read to its end.
  [[nodiscard]] frame::OwnOutput readsOwnOutput() const override;

 private:
  HANDLE handle_;
  bool standardInput_;
  DWORD type_;
  bool console_;
};

// Opens a file by its name (WTF-8, with the wide calls), or standard input for "-"; holds one
// input at a time.
class FileInputs final : public frame::InputOpener {
 public:
  frame::ByteInput* open(std::string_view name, int& error) override;

 private:
  std::optional<FileInput> input_;
};

}  // namespace tolbrix::platform
