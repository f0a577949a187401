#include "report/command_tail.h"

#include <cstring>

namespace tolbrix::report {

void CommandTail::append(std::string_view piece) {
  std::size_t i = 0;
  if (size_ == 0) {
    while (i < piece.size() && piece[i] == ' ') ++i;
  }
  for (; i < piece.size() && !ended_ && size_ < kMaxTailLength; ++i) {
    const char c = piece[i];
    if (c == '\r' || c == '\0') {
      ended_ = true;
    } else {
      chars_[size_++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
}

void CommandTail::clear() {
  size_ = 0;
  ended_ = false;
}

CommandTail commandTail(std::span<const char* const> words) {
  CommandTail tail;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) tail.append(" ");
    tail.append(std::string_view(words[i], std::strlen(words[i])));
  }
  return tail;
}

}  // namespace tolbrix::report
