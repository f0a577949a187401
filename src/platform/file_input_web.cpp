/*
 * Opens the page's bytes under the name "-" alone; each read passes the caller's buffer to
 * tolbrix_read_input and returns its result unchanged.
 */
#include "platform/file_input_web.h"

#include <cerrno>

#include "platform/page_calls_web.h"

namespace tolbrix::platform {

long PageInput::read(std::span<char> buffer, int& /*error*/) {
  return tolbrix_read_input(buffer.data(), buffer.size());
}

frame::ByteInput* FileInputs::open(std::string_view name, int& error) {
  if (name != "-") {
    error = ENOENT;
    return nullptr;
  }
  return &input_.emplace();
}

}  // namespace tolbrix::platform
