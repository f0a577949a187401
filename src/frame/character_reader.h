#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tolbrix::frame {

// One character read off the front of UTF-8 text.
struct CharacterRead {
  enum class Kind {
    character,  // `code`, in `length` bytes
    invalid,    // the first byte starts no character: `length` is 1
    truncated,  // the text ends inside a character: `length` is what there is of it
  };
  Kind kind = Kind::invalid;
  char32_t code = 0;
  std::size_t length = 1;
};

// Reads the character that `text` (not empty) starts with: UTF-8 at its strictest (no overlong
// form, nothing beyond U+10FFFF), with the surrogates U+D800..U+DFFF as characters only when
// `loneSurrogates` says so (WTF-8: Windows names, whose UTF-16 may hold them unpaired).
CharacterRead readCharacter(std::string_view text, bool loneSurrogates);

// A code point in UTF-16: itself below U+10000, else the surrogate pair of its offset from there.
// A lone surrogate stays itself.
struct Utf16Units {
  std::array<char16_t, 2> units{};
  std::size_t count = 1;
};

constexpr Utf16Units utf16Units(char32_t code) {
  if (code <= 0xFFFF) return {{static_cast<char16_t>(code), u'\0'}, 1};
  const char32_t offset = code - 0x10000;
  return {{static_cast<char16_t>(0xD800 + (offset >> 10U)),
           static_cast<char16_t>(0xDC00 + (offset & 0x3FFU))},
          2};
}

}  // namespace tolbrix::frame
