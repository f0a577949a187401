#include "report/command_tail.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "report/date_reader.h"

namespace tolbrix::report {
namespace {

// What each byte becomes in the tail: CR and NUL (and, for an input line, the line feed) become
// NUL, which ends it; every other byte stays itself. One lookup a byte keeps the loop short for
// the line filter.
struct ByteTable {
  std::array<char, 256> kept{};

  constexpr explicit ByteTable(bool line) {
    for (int c = 0; c < 256; ++c) kept[static_cast<std::size_t>(c)] = static_cast<char>(c);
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

// The start of a line, read as words of eight bytes: each is copied, and the first CR, NUL or LF
// found, by operations on whole words with hardly a branch on the bytes. Lines that are no date
// come in every length, and a loop that left at the first end would mispredict its exit on nearly
// every one of them.
constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kWindowWords = 2;
constexpr std::size_t kWindow = kWindowWords * kWord;
static_assert(kWindow <= kMaxLineLength && kMaxLineLength <= kMaxTailLength);
static_assert(kMaxLineLength > kLongestDateArgument, "a line kept whole if it can be a date");

constexpr std::uint64_t everyByte(std::uint8_t byte) {
  return 0x0101010101010101ULL * byte;
}

// The high bit of each byte that is zero. Bytes above the first zero one may be marked wrongly,
// which leaves the first mark exact.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
  return (word - everyByte(0x01)) & ~word & everyByte(0x80);
}

// One bit a byte, the first byte lowest: a CR, NUL or LF there.
constexpr std::uint64_t endBits(std::uint64_t word) {
  const std::uint64_t marks =
      zeroBytes(word) | zeroBytes(word ^ everyByte('\n')) | zeroBytes(word ^ everyByte('\r'));
  return ((marks >> 7) * 0x0102040810204080ULL) >> 56;
}

// The high bit of each byte below 0x0E, which holds the three ends (and the tab and a few other
// control characters). Exact for the first such byte, which is all that is asked of it.
constexpr std::uint64_t lowBytes(std::uint64_t word) {
  return (word - everyByte(0x0E)) & ~word & everyByte(0x80);
}

// Copies the window at `from` to `to`: the position of its first end, or kWindow.
// The first byte below 0x0E is nearly always the end, if any: one test a word finds it, and only
// a tab or another control character before the end takes the search of all three ends.
std::size_t copyWindow(const char* from, char* to) {
  std::array<std::uint64_t, kWindowWords> words{};
  std::size_t candidate = kWindow;
  for (std::size_t i = kWindowWords; i-- > 0;) {
    std::memcpy(&words[i], from + i * kWord, kWord);
    std::memcpy(to + i * kWord, &words[i], kWord);
    const std::uint64_t low = lowBytes(words[i]);
    if (low != 0) candidate = i * kWord + static_cast<std::size_t>(std::countr_zero(low)) / 8;
  }
  if (candidate == kWindow ||
      kLineBytes.kept[static_cast<unsigned char>(from[candidate])] == '\0') {
    return candidate;
  }
  std::uint64_t ends = std::uint64_t{1} << kWindow;
  for (std::size_t i = 0; i < kWindowWords; ++i) ends |= endBits(words[i]) << (i * kWord);
  return static_cast<std::size_t>(std::countr_zero(ends));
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
  if (kLine && std::endian::native == std::endian::little && size_ == 0 && !ended_ &&
      static_cast<std::size_t>(last - p) >= kWindow) {
    const std::size_t end = copyWindow(p, chars_.data());
    if (end != kWindow) {
      size_ = end;
      p += end;
      if (*p == '\n') return static_cast<std::size_t>(p - first);
      ended_ = true;
      const void* lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(last - p));
      return lineFeed == nullptr
                 ? piece.size()
                 : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - first);
    }
    size_ = kWindow;
    p += kWindow;
  }
  // Pointers and locals: stores into chars_ could otherwise alias the counters on every byte.
  char* out = chars_.data() + size_;
  const std::size_t room = ended_ ? 0 : (kLine ? kMaxLineLength : kMaxTailLength) - size_;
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
  CommandTail built;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) built.append(" ");
    built.append(wordOf(words[i]));
  }
  return built;
}

}  // namespace tolbrix::report
