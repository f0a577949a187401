#include "report/date_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/call_sites.h"
#include "report/numeric_value.h"
#include "report/text_steps.h"
#include "report/whole_number.h"

namespace tolbrix::report {
namespace {

// The first "-" and the first "/" from `start` on; their positions are added, not chosen between,
// so a text holding both kinds of separator reads a field from an unexpected place.
std::int16_t separatorSum(std::int16_t start, std::string_view text, Fault& fault) {
  return static_cast<std::int16_t>(findFrom(start, text, '-', site::kFirstDash, fault) +
                                   findFrom(start, text, '/', site::kFirstSlash, fault));
}

// A field read by the rules alone, for readDateArgumentByTheRules.
[[gnu::noinline]] std::int16_t readField(std::string_view field, CallSite site, Fault& fault) {
  return toWhole(numericValue(field, site, fault), site, fault);
}

// readField's answer for a field that is not plain digits. Blanks before a number count for
// nothing, and plain digits after them, as in " 5", are still read at once.
[[gnu::noinline]] std::int16_t readOtherField(std::string_view field, CallSite site, Fault& fault) {
  if (!field.empty() && field.front() == ' ') {
    std::string_view afterBlanks = field;
    while (!afterBlanks.empty() && afterBlanks.front() == ' ') afterBlanks.remove_prefix(1);
    const std::int32_t digits = plainDigitsValue(afterBlanks);
    if (digits >= 0 && digits <= 32767) return static_cast<std::int16_t>(digits);
  }
  return toWhole(numericValue(field, site, fault), site, fault);
}

// readField's answer, nearly every field of plain digits answered at once. Inlined: a call would
// cost as much as the digits.
[[gnu::always_inline]] inline std::int16_t readFieldQuickly(std::string_view field, CallSite site,
                                                            Fault& fault) {
  if (const std::int32_t digits = plainDigitsValue(field); digits >= 0) {
    if (digits <= 32767) return static_cast<std::int16_t>(digits);
    fault.raise(RunTimeError::overflow, site);
    return 0;
  }
  return readOtherField(field, site, fault);
}

// Where the separators stand in a date argument, one bit a character: both searches answered
// from one look at the text. Every start they are searched from is a position of it or just past
// it, within the bits.
struct Separators {
  std::uint32_t dashes = 0;
  std::uint32_t slashes = 0;
};
static_assert(2 * kLongestDateArgument + 1 < 32 && kLongestDateArgument <= 16);
static_assert(kShortestDateArgument >= sizeof(std::uint64_t));  // separatorsOf reads two words

constexpr std::uint64_t everyByte(std::uint8_t byte) {
  return 0x0101010101010101ULL * byte;
}

// One bit a byte, the first byte lowest, for the high bits set in `high`.
constexpr std::uint32_t bitPerByte(std::uint64_t high) {
  return static_cast<std::uint32_t>(((high >> 7) * 0x0102040810204080ULL) >> 56);
}

// "-" and "/" differ only in bit 1 (0x2D and 0x2F): one test of each byte finds both, and that bit
// tells them apart.
static_assert(('-' | 0x02) == '/');

void markSeparators(std::uint64_t word, std::size_t at, Separators& found) {
  const std::uint64_t low7 = everyByte(0x7F);
  const std::uint64_t x = (word | everyByte(0x02)) ^ everyByte('/');
  const std::uint64_t either = ~(((x & low7) + low7) | x | low7);
  const std::uint64_t slashes = either & (word << 6);
  found.dashes |= bitPerByte(either ^ slashes) << at;
  found.slashes |= bitPerByte(slashes) << at;
}

// A text of 8 to 16 characters read as two words, its first eight bytes and its last eight
// (which overlap when it is shorter than 16): no byte is read past it, and no loop.
Separators separatorsOf(std::string_view text) {
  Separators found;
  if constexpr (std::endian::native == std::endian::little) {
    const std::size_t last = text.size() - sizeof(std::uint64_t);
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, text.data(), sizeof first);
    std::memcpy(&second, text.data() + last, sizeof second);
    markSeparators(first, 0, found);
    markSeparators(second, last, found);
  } else {
    for (std::size_t at = 0; at < text.size(); ++at) {
      found.dashes |= std::uint32_t{text[at] == '-'} << at;
      found.slashes |= std::uint32_t{text[at] == '/'} << at;
    }
  }
  return found;
}

// findFrom's answer for the marked characters: the position from 1 of the first at `start` or
// later, 0 when there is none.
std::int16_t firstFrom(std::uint32_t marks, std::int16_t start) {
  const std::uint32_t from = marks & (~std::uint32_t{0} << (start - 1));
  return static_cast<std::int16_t>(from == 0 ? 0 : std::countr_zero(from) + 1);
}

std::int16_t separatorSum(std::int16_t start, const Separators& separators) {
  return static_cast<std::int16_t>(firstFrom(separators.dashes, start) +
                                   firstFrom(separators.slashes, start));
}

}  // namespace

std::optional<CalendarDate> readDateArgument(std::string_view dateArgument, Fault& fault) {
  // As readDateArgumentByTheRules, with the text steps worked out from where the separators
  // stand: a start is never below 1 and a count never negative but the year's.
  const std::string_view text = dateArgument;
  if (text.size() < kShortestDateArgument || text.size() > kLongestDateArgument) {
    return std::nullopt;
  }
  const auto n = static_cast<std::int16_t>(text.size());

  CalendarDate date;
  date.month = readFieldQuickly(text, site::kMonth, fault);
  if (fault || date.month < 1 || date.month > 12) return std::nullopt;

  const Separators separators = separatorsOf(text);
  const std::int16_t p = separatorSum(1, separators);
  if (p == 0) return std::nullopt;

  const auto dayStart = static_cast<std::int16_t>(p + 1);
  // The day's two characters from position p + 1, fewer at the end; bounds known, so no check.
  const auto dayFirst = static_cast<std::size_t>(p < n ? p : n);
  const std::string_view dayField(text.data() + dayFirst,
                                  std::min<std::size_t>(2, text.size() - dayFirst));
  date.day = readFieldQuickly(dayField, site::kDay, fault);
  if (fault || date.day < 1) return std::nullopt;
  if (date.day > monthLength[static_cast<std::size_t>(date.month)]) return std::nullopt;

  const std::int16_t q = separatorSum(dayStart, separators);
  if (q == 0) return std::nullopt;

  if (q > n) {
    fault.raise(RunTimeError::illegalFunctionCall, site::kYearField);
    return std::nullopt;
  }
  const std::string_view yearField(text.data() + q, static_cast<std::size_t>(n - q));
  date.year = readFieldQuickly(yearField, site::kYear, fault);
  if (fault) return std::nullopt;
  return date;
}

std::optional<CalendarDate> readDateArgumentByTheRules(std::string_view dateArgument,
                                                       Fault& fault) {
  const std::string_view text = dateArgument;
  if (text.size() < kShortestDateArgument || text.size() > kLongestDateArgument) {
    return std::nullopt;
  }
  const auto n = static_cast<std::int16_t>(text.size());

  CalendarDate date;
  date.month = readField(text, site::kMonth, fault);
  if (fault || date.month < 1 || date.month > 12) return std::nullopt;

  const std::int16_t p = separatorSum(1, text, fault);
  if (p == 0) return std::nullopt;

  const auto dayStart = static_cast<std::int16_t>(p + 1);
  date.day = readField(midText(text, dayStart, 2, site::kDay, fault), site::kDay, fault);
  if (fault || date.day < 1) return std::nullopt;
  if (date.day > monthLength[static_cast<std::size_t>(date.month)]) return std::nullopt;

  const std::int16_t q = separatorSum(dayStart, text, fault);
  if (q == 0) return std::nullopt;

  const auto yearLength = static_cast<std::int16_t>(n - q);
  const std::string_view yearField = rightText(text, yearLength, site::kYearField, fault);
  if (fault) return std::nullopt;
  date.year = readField(yearField, site::kYear, fault);
  if (fault) return std::nullopt;
  return date;
}

}  // namespace tolbrix::report
