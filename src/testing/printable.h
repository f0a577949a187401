#pragma once

#include <string>
#include <string_view>

namespace tolbrix::testing {

// `text` in double quotes with every byte outside printable ASCII written as \r, \t, \n or \xNN,
// so that a test's name shows what it reads and stays one clean line in ctest's listing.
inline std::string quoted(std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string shown = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      shown += "\\x";
      shown += kHex[byte >> 4U];
      shown += kHex[byte & 0xFU];
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

}  // namespace tolbrix::testing
