#pragma once

#include <string_view>

namespace tolbrix::frame {

// Whether `code` is a character a person cannot see, or one that changes the order or the look of
// the text around it: controls, format characters (the bidirectional ones among them),
// surrogates, private use, unassigned code points, line and paragraph separators, every space but
// the ASCII one, and the characters that render as a blank (the Hangul fillers, the blank braille
// pattern). Letters, marks, digits, punctuation and symbols of every script are not hidden. The
// same on every platform, whatever its own character tables know.
bool hiddenInName(char32_t code);

// The Unicode version the table was made from.
std::string_view hiddenCharactersVersion();

struct CodeRange {
  char32_t first;
  char32_t last;
};

}  // namespace tolbrix::frame
