#include "report/command_tail.h"

#include <array>
#include <cstring>

namespace tolbrix::report {
namespace {

// What each byte becomes in the tail: a to z become upper case, CR and NUL (and, for an input
// line, the line feed) become NUL, which ends it; every other byte stays itself. One lookup a byte
// keeps the loop short for the line filter.
struct ByteTable {
  std::array<char, 256> kept{};

  constexpr explicit ByteTable(bool line) {
    for (int c = 0; c < 256; ++c) kept[static_cast<std::size_t>(c)] = static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
      kept[static_cast<std::size_t>(c)] = static_cast<char>(c - 'a' + 'A');
    kept['\r'] = '\0';
    if (line) kept['\n'] = '\0';
  }
};
constexpr ByteTable kWordBytes(false);
constexpr ByteTable kLineBytes(true);

// A word of the command line; counted here, since calling strlen for a few bytes costs a symbol
// lookup on every run.
std::string_view wordOf(const char* word) {
  std::size_t length = 0;
  while (word[length] != '\0') ++length;
  return {word, length};
}

}  // namespace

template <bool kLine>
std::size_t CommandTail::take(std::string_view piece) {
  const char* const first = piece.data();
  const char* const last = first + piece.size();
  const char* p = first;
  if (size_ == 0) {
    while (p != last && *p == ' ') ++p;
  }
  // Pointers and locals: stores into chars_ could otherwise alias the counters on every byte.
  char* out = chars_.data() + size_;
  const std::size_t room = ended_ ? 0 : kMaxTailLength - size_;
  const char* const stop = static_cast<std::size_t>(last - p) < room ? last : p + room;
  const ByteTable& bytes = kLine ? kLineBytes : kWordBytes;
  for (; p != stop; ++p) {
    const char kept = bytes.kept[static_cast<unsigned char>(*p)];
    if (kept == '\0') {
      ended_ = !kLine || *p != '\n';
      break;
    }
    *out++ = kept;
  }
  size_ = static_cast<std::size_t>(out - chars_.data());
  if (!kLine || (p != last && *p == '\n')) return static_cast<std::size_t>(p - first);
  // The rest of the line counts for nothing, however long it is.
  const void* lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(last - p));
  return lineFeed == nullptr ? piece.size()
                             : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - first);
}

void CommandTail::append(std::string_view piece) {
  take<false>(piece);
}

std::size_t CommandTail::appendLine(std::string_view piece) {
  return take<true>(piece);
}

void CommandTail::clear() {
  size_ = 0;
  ended_ = false;
}

CommandTail commandTail(std::span<const char* const> words) {
  CommandTail tail;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) tail.append(" ");
    tail.append(wordOf(words[i]));
  }
  return tail;
}

}  // namespace tolbrix::report
