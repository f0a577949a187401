#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "frame/character_reader.h"

// UTF-16 to bytes and back, for the words and file names of a Windows command line. The bytes are
// UTF-8, generalised (WTF-8) to a surrogate that has no partner, which a Windows name may hold:
// such a unit is written as the three bytes its code point would take, so that converting back
// gives the very same UTF-16. The system's own converters cannot do that: they turn such a unit
// into U+FFFD, which would name another file. A template over the 16-bit unit, which is wchar_t
// on Windows and char16_t in the tests elsewhere.
namespace tolbrix::platform {

struct Converted {
  enum class Problem { none, noRoom, notWtf8 };
  std::size_t size = 0;  // what was written, without an end
  Problem problem = Problem::none;
};

namespace wtf8_detail {

constexpr bool isLead(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isTrail(std::uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The bytes of one code point (a surrogate included) at the start of `out`: how many, or 0 when
// they do not fit.
inline std::size_t encode(std::uint32_t point, std::span<char> out) {
  const std::size_t length = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
  if (out.size() < length) return 0;
  if (length == 1) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  constexpr std::array<std::uint32_t, 5> kLeadBits{0, 0, 0xC0, 0xE0, 0xF0};
  for (std::size_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80U | (point & 0x3FU));
    point >>= 6U;
  }
  out[0] = static_cast<char>(kLeadBits[length] | point);
  return length;
}

}  // namespace wtf8_detail

// The WTF-8 of `units` in `out`.
template <typename Unit>
Converted wtf8FromUtf16(std::basic_string_view<Unit> units, std::span<char> out) {
  using namespace wtf8_detail;
  Converted converted;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t point = static_cast<std::uint16_t>(units[i]);
    if (isLead(point) && i + 1 < units.size() &&
        isTrail(static_cast<std::uint16_t>(units[i + 1]))) {
      point =
          0x10000 + ((point - 0xD800) << 10U) + (static_cast<std::uint16_t>(units[++i]) - 0xDC00);
    }
    const std::size_t length = encode(point, out.subspan(converted.size));
    if (length == 0) return {converted.size, Converted::Problem::noRoom};
    converted.size += length;
  }
  return converted;
}

// The UTF-16 of WTF-8 `bytes` in `out`. A surrogate pair written as two three-byte surrogates is
// no WTF-8: it would be a second spelling of the character its pair makes.
template <typename Unit>
Converted utf16FromWtf8(std::string_view bytes, std::span<Unit> out) {
  using namespace wtf8_detail;
  Converted converted;
  bool afterLead = false;
  while (!bytes.empty()) {
    const frame::CharacterRead read = frame::readCharacter(bytes, true);
    if (read.kind != frame::CharacterRead::Kind::character || (afterLead && isTrail(read.code))) {
      return {converted.size, Converted::Problem::notWtf8};
    }
    bytes.remove_prefix(read.length);
    afterLead = isLead(read.code);
    const frame::Utf16Units utf16 = frame::utf16Units(read.code);
    if (out.size() - converted.size < utf16.count) {
      return {converted.size, Converted::Problem::noRoom};
    }
    for (std::size_t i = 0; i < utf16.count; ++i)
      out[converted.size++] = static_cast<Unit>(utf16.units[i]);
  }
  return converted;
}

}  // namespace tolbrix::platform
