#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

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

// How many bytes a sequence that begins with `first` takes; 0 for no first byte of a shortest
// form (a continuation byte, C0 and C1, or beyond U+10FFFF).
constexpr std::size_t sequenceLength(unsigned char first) {
  if (first < 0x80) return 1;
  if (first < 0xC2) return 0;
  if (first < 0xE0) return 2;
  if (first < 0xF0) return 3;
  return first < 0xF5 ? 4 : 0;
}

// One code point from the start of `bytes`, its length in `length`; false for bytes that are no
// shortest form of a code point up to U+10FFFF.
inline bool decode(std::string_view bytes, std::uint32_t& point, std::size_t& length) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  length = sequenceLength(first);
  if (length == 0 || bytes.size() < length) return false;
  constexpr std::array<std::uint32_t, 5> kLeadMask{0, 0x7F, 0x1F, 0x0F, 0x07};
  constexpr std::array<std::uint32_t, 5> kShortest{0, 0, 0x80, 0x800, 0x10000};
  point = first & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0U) != 0x80U) return false;
    point = (point << 6U) | (next & 0x3FU);
  }
  return point >= kShortest[length] && point <= 0x10FFFF;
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
    std::uint32_t point = 0;
    std::size_t length = 0;
    if (!decode(bytes, point, length) || (afterLead && isTrail(point))) {
      return {converted.size, Converted::Problem::notWtf8};
    }
    bytes.remove_prefix(length);
    afterLead = isLead(point);
    const std::size_t units = point < 0x10000 ? 1 : 2;
    if (out.size() - converted.size < units) return {converted.size, Converted::Problem::noRoom};
    if (units == 1) {
      out[converted.size++] = static_cast<Unit>(point);
    } else {
      out[converted.size++] = static_cast<Unit>(0xD800 + ((point - 0x10000) >> 10U));
      out[converted.size++] = static_cast<Unit>(0xDC00 + ((point - 0x10000) & 0x3FFU));
    }
  }
  return converted;
}

}  // namespace tolbrix::platform
