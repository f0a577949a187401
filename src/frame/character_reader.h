#pragma once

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

}  // namespace tolbrix::frame
