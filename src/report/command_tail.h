#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tolbrix::report {

// As much of a command line as the program keeps.
inline constexpr std::size_t kMaxTailLength = 126;
// As much of an input line: every text longer than a date argument gets the same answer, so what
// comes past this can no longer change it, and copying it would be wasted.
inline constexpr std::size_t kMaxLineLength = 16;

// The command tail, built from pieces as they come: the words of a command line, or the bytes of
// one input line however they are split. Leading blanks are dropped (only blanks: a tab stays),
// the text ends at the first CR or NUL, every other byte is kept as it is (the date reader reads
// letters in either case), and at most kMaxTailLength characters are kept. Holds its text itself,
// so building allocates nothing.
class CommandTail {
 public:
  void append(std::string_view piece);
  // The same for a piece of an input line: takes `piece` up to its first line feed and returns
  // how many bytes came before it (all of them when it holds none). At most kMaxLineLength
  // characters are kept; bytes past them are only looked at for the line feed.
  std::size_t appendLine(std::string_view piece);
  void clear();

  // The text the date report reads.
  [[nodiscard]] std::string_view dateArgument() const { return {chars_.data(), size_}; }

 private:
  template <bool kLine>
  std::size_t take(std::string_view piece);

  std::array<char, kMaxTailLength> chars_{};
  std::size_t size_ = 0;
  bool ended_ = false;  // a CR or NUL has been seen
};

// The words after the program's name joined with single blanks, as one command tail.
CommandTail commandTail(std::span<const char* const> words);

}  // namespace tolbrix::report
