#include "frame/character_reader.h"

namespace tolbrix::frame {

CharacterRead readCharacter(std::string_view text, bool loneSurrogates) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {CharacterRead::Kind::character, lead, 1};
  // The lead byte gives the length and its own bits; it also narrows the range of the second
  // byte, which is what rules out the overlong forms, the surrogates and what lies past U+10FFFF.
  std::size_t length = 0;
  char32_t code = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED && !loneSurrogates) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07U;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return {CharacterRead::Kind::truncated, 0, i};
    const auto next = static_cast<unsigned char>(text[i]);
    if (next < low || next > high) return {};
    low = 0x80;
    high = 0xBF;
    code = (code << 6U) | (next & 0x3FU);
  }
  return {CharacterRead::Kind::character, code, length};
}

}  // namespace tolbrix::frame
