#pragma once

#include <optional>

#include "frame/input.h"

namespace tolbrix::platform {

// The bytes the page hands over, read in blocks as they are asked for.
class PageInput final : public frame::ByteInput {
 public:
  long read(std::span<char> buffer, int& error) override;
  [[nodiscard]] bool mayWait() const override { return false; }
  // The answers go to the page, never into the bytes read.
  [[nodiscard]] frame::OwnOutput readsOwnOutput() const override { return frame::OwnOutput::no; }
};

// Standard input ("-") is the page's bytes; a page has no file system, so every other name is a
// file that does not exist.
class FileInputs final : public frame::InputOpener {
 public:
  frame::ByteInput* open(std::string_view name, int& error) override;

 private:
  std::optional<PageInput> input_;
};

}  // namespace tolbrix::platform
