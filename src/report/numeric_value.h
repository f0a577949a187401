#pragma once

#include <cstdint>
#include <string_view>

#include "report/fault.h"

namespace tolbrix::report {

namespace detail {

// Whether `c`, right after a number's digits, could change what it reads: another part of the
// number (a digit, ".", "E", "D"), a blank inside it, or a type mark that must fit. One bit for
// each such character below 128: a test, where a switch would take a jump.
constexpr bool continuesNumber(char c) {
  constexpr auto bit = [](char of) { return std::uint64_t{1} << (of & 63); };
  constexpr std::uint64_t kBelow64 = bit(' ') | bit('\t') | bit('\n') | bit('\r') | bit('%') |
                                     bit('&') | bit('.') | bit('0') | bit('1') | bit('2') |
                                     bit('3') | bit('4') | bit('5') | bit('6') | bit('7') |
                                     bit('8') | bit('9');
  constexpr std::uint64_t kFrom64 = bit('D') | bit('E') | bit('d') | bit('e');
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 128) return false;
  return (((byte < 64 ? kBelow64 : kFrom64) >> (byte & 63U)) & 1U) != 0;
}

}  // namespace detail

// One to nine digits at the start of `text`, ended by its end or by anything that cannot continue
// a number, as nearly every date field is: their value, which numericValue would give; -1 for any
// other text. Inline, as the date reader calls it for every field.
constexpr std::int32_t plainDigitsValue(std::string_view text) {
  constexpr std::size_t kMostDigits = 9;  // below 2^31, so the sum cannot overflow
  std::int32_t value = 0;
  std::size_t at = 0;
  for (; at < text.size() && at < kMostDigits; ++at) {
    const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    if (digit > 9) break;
    value = value * 10 + static_cast<std::int32_t>(digit);
  }
  if (at == 0 || (at < text.size() && detail::continuesNumber(text[at]))) return -1;
  return value;
}

// The value of the longest number at the start of `text`; whatever follows is ignored and a text
// that does not start with a number reads 0. Decimal numbers may hold blanks anywhere and an "E"
// or "D" exponent; "&H" and "&O" (or a bare "&") start hexadecimal and octal numbers. A trailing
// "%" or "&" type mark that the number does not fit is "Type mismatch"; a decimal beyond the
// double range is "Overflow"; both are raised at `site`. After an error the value is 0.
double numericValue(std::string_view text, CallSite site, Fault& fault);

// The same by the general rules alone. numericValue reads the short decimal numbers nearly every
// field holds in one pass of its own; tests hold the two to the same outcome.
double numericValueByTheRules(std::string_view text, CallSite site, Fault& fault);

}  // namespace tolbrix::report
