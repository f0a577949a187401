#include "report/numeric_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace tolbrix::report {
namespace {

constexpr int kExponentLimit = 32767;
// Whole numbers of up to 15 digits are below 2^53, so a double holds them exactly.
constexpr std::size_t kExactDigits = 15;
// Powers of ten up to 10^22 are exact in a double (5^22 < 2^53).
constexpr long kExactPowers = 22;
// More significant digits than can ever decide how a double rounds (767 can); the ones beyond are
// only noted, as one sticky digit, so that a long number still rounds correctly.
constexpr std::size_t kKeptDigits = 800;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads a text one character at a time; past its end it shows NUL.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  void skipWhile(bool (*skippable)(char)) {
    while (pos_ < text_.size() && skippable(text_[pos_])) ++pos_;
  }
  [[nodiscard]] char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void advance() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool isLeadingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isInnerSpace(char c) {
  return isLeadingSpace(c) || c == '\r';
}

// A decimal number as written, with the blanks, the point and the leading zeros taken out:
// its value is significant x 10^scale.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): text_ is left uninitialised
class DecimalText {
 public:
  void addDigit(char digit, bool afterPoint) {
    anyDigit_ = true;
    if (count_ == 0 && digit == '0') {
      if (afterPoint) --scale_;
    } else if (count_ < kKeptDigits) {
      text_[kFirstDigit + count_++] = digit;
      if (afterPoint) --scale_;
    } else {
      sticky_ = sticky_ || digit != '0';
      if (!afterPoint) ++scale_;
    }
  }
  void addExponent(int exponent) { scale_ += exponent; }
  void markExponentLetter() { exponentLetter_ = true; }
  void markPoint() { point_ = true; }
  void markNegative() { negative_ = true; }

  [[nodiscard]] bool hasPoint() const { return point_; }
  [[nodiscard]] bool isWhole() const { return anyDigit_ && !point_ && !exponentLetter_; }
  // Writes the number out for strtod in place, so it is called once.
  [[nodiscard]] double value(CallSite site, Fault& fault);

 private:
  [[nodiscard]] std::int64_t exactWhole() const;
  [[nodiscard]] bool isShort() const;

  // The sign's place, the significant digits, then room for a sticky digit and an exponent: the
  // text strtod reads, made where the digits are, since a second copy would double the stack a
  // number takes. Only what was written is read: clearing it for every number would cost more
  // than reading a whole date.
  static constexpr std::size_t kFirstDigit = 1;
  std::array<char, kFirstDigit + kKeptDigits + 16> text_;
  std::size_t count_ = 0;
  long scale_ = 0;
  bool sticky_ = false;
  bool anyDigit_ = false;
  bool point_ = false;
  bool exponentLetter_ = false;
  bool negative_ = false;
};

std::int64_t DecimalText::exactWhole() const {
  std::int64_t whole = 0;
  for (std::size_t i = 0; i < count_; ++i) whole = whole * 10 + (text_[kFirstDigit + i] - '0');
  return whole;
}

// Few enough digits and a small enough scale for scaledExactly, at a fraction of strtod's cost.
bool DecimalText::isShort() const {
  return count_ <= kExactDigits && !sticky_ && scale_ >= -kExactPowers && scale_ <= kExactPowers;
}

constexpr std::array kPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(kPowersOfTen.size() == kExactPowers + 1);

// digits x 10^scale for |scale| <= kExactPowers and digits below 2^53: both factors are exact, so
// the one multiply or divide rounds once, to nearest, as strtod does.
double scaledExactly(std::int64_t digits, long scale) {
  const auto whole = static_cast<double>(digits);
  return scale >= 0 ? whole * kPowersOfTen[static_cast<std::size_t>(scale)]
                    : whole / kPowersOfTen[static_cast<std::size_t>(-scale)];
}

// Correctly rounded by the C library; only the rules of what may be written are ours. strtod
// rather than from_chars: from_chars would pull in libm, and loading it costs more than a run.
double DecimalText::value(CallSite site, Fault& fault) {
  if (count_ == 0) return negative_ ? -0.0 : 0.0;
  if (isShort()) {
    // A whole number (scale 0), as most date fields are, is exact as it is.
    const double rounded = scaledExactly(exactWhole(), scale_);
    return negative_ ? -rounded : rounded;
  }
  char* start = text_.data() + kFirstDigit;
  char* end = start + count_;
  if (negative_) *--start = '-';
  long scale = scale_;
  if (sticky_) {
    *end++ = '1';
    --scale;
  }
  *end++ = 'e';
  end = std::to_chars(end, text_.data() + text_.size() - 1, scale).ptr;
  *end = '\0';
  // Below the double range it is a subnormal or 0, no error; above, it rounds to infinity.
  const double value = std::strtod(start, nullptr);
  if (!std::isinf(value)) return value;
  fault.raise(RunTimeError::overflow, site);
  return 0;
}

// Returns the next visible character of a decimal number, blanks skipped first.
char nextVisible(Cursor& cursor) {
  cursor.skipWhile(isInnerSpace);
  return upper(cursor.peek());
}

bool readSign(Cursor& cursor) {
  const char c = nextVisible(cursor);
  if (c != '+' && c != '-') return false;
  cursor.advance();
  return c == '-';
}

void readMantissa(Cursor& cursor, DecimalText& number) {
  for (char c = nextVisible(cursor);; c = nextVisible(cursor)) {
    if (isDigit(c)) {
      number.addDigit(c, number.hasPoint());
    } else if (c == '.' && !number.hasPoint()) {
      number.markPoint();
    } else {
      return;
    }
    cursor.advance();
  }
}

void readExponent(Cursor& cursor, DecimalText& number) {
  const char letter = nextVisible(cursor);
  if (letter != 'E' && letter != 'D') return;
  cursor.advance();
  number.markExponentLetter();
  const bool negative = readSign(cursor);
  int magnitude = 0;
  for (char c = nextVisible(cursor); isDigit(c); c = nextVisible(cursor)) {
    magnitude = std::min(kExponentLimit, magnitude * 10 + (c - '0'));
    cursor.advance();
  }
  number.addExponent(negative ? -magnitude : magnitude);
}

bool fitsRange(double value, double least, double most) {
  return value >= least && value <= most;
}

bool fitsDecimalTypeMark(char mark, const DecimalText& number, double value) {
  if (mark == '%') return number.isWhole() && fitsRange(value, -32768.0, 32767.0);
  if (mark == '&') return number.isWhole() && fitsRange(value, -2147483648.0, 2147483647.0);
  return true;
}

double readDecimal(Cursor& cursor, CallSite site, Fault& fault) {
  DecimalText number;
  if (readSign(cursor)) number.markNegative();
  readMantissa(cursor, number);
  readExponent(cursor, number);
  const double value = number.value(site, fault);
  if (fault) return 0;
  if (fitsDecimalTypeMark(nextVisible(cursor), number, value)) return value;
  fault.raise(RunTimeError::typeMismatch, site);
  return 0;
}

int digitValue(char c, int base) {
  const char u = upper(c);
  int value = base;
  if (isDigit(u)) value = u - '0';
  if (u >= 'A' && u <= 'F') value = u - 'A' + 10;
  return value < base ? value : -1;
}

// "&H" (hexadecimal), "&O" or a bare "&" (octal); no blank is skipped from the "&" on.
double readRadix(Cursor& cursor, CallSite site, Fault& fault) {
  cursor.advance();  // the "&"
  int base = 8;
  const char selector = upper(cursor.peek());
  if (selector == 'H' || selector == 'O') {
    base = selector == 'H' ? 16 : 8;
    cursor.advance();
  }
  const bool negative = cursor.peek() == '-';
  if (negative || cursor.peek() == '+') cursor.advance();

  std::uint64_t digits = 0;
  bool anyDigit = false;
  for (int d = digitValue(cursor.peek(), base); d >= 0; d = digitValue(cursor.peek(), base)) {
    digits = digits * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (digits > std::numeric_limits<std::uint32_t>::max()) {
      fault.raise(RunTimeError::overflow, site);
      return 0;
    }
    anyDigit = true;
    cursor.advance();
  }

  const auto unsignedValue = static_cast<std::uint32_t>(digits);
  const std::uint32_t bits = negative ? 0U - unsignedValue : unsignedValue;
  const char mark = cursor.peek();
  const bool longMarked = mark == '&';
  const double value = (!longMarked && (bits >> 16U) == 0)
                           ? static_cast<double>(static_cast<std::int16_t>(bits))
                           : static_cast<double>(static_cast<std::int32_t>(bits));

  bool fits = true;
  if (mark == '%') fits = anyDigit && fitsRange(value, -32768.0, 32767.0);
  if (longMarked) fits = anyDigit && unsignedValue <= (negative ? 2147483648U : 2147483647U);
  if (fits) return value;
  fault.raise(RunTimeError::typeMismatch, site);
  return 0;
}

// A decimal number as the short reading gathers it: its value is whole x 10^scale.
struct ShortDecimal {
  std::int64_t whole = 0;
  std::size_t digits = 0;  // leading zeros too
  long scale = 0;
  bool point = false;
  bool exponentLetter = false;
  bool negative = false;
};

// The rest of a decimal number from `at` on, its sign (if any) read; false when it holds more
// than kExactDigits digits, leading zeros counted (which only sends a few numbers to the general
// reading that the short one could have taken).
bool readShortMantissa(const char*& at, const char* end, ShortDecimal& number) {
  std::size_t digitsAtPoint = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit <= 9) {
      if (++number.digits > kExactDigits) return false;
      number.whole = number.whole * 10 + digit;
    } else if (*at == '.' && !number.point) {
      number.point = true;
      digitsAtPoint = number.digits;
    } else if (!isInnerSpace(*at)) {
      break;
    }
  }
  if (number.point) number.scale = -static_cast<long>(number.digits - digitsAtPoint);
  return true;
}

void readShortExponent(const char*& at, const char* end, ShortDecimal& number) {
  const auto letter = static_cast<char>((at != end ? *at : '\0') | 0x20);
  if (letter != 'e' && letter != 'd') return;
  number.exponentLetter = true;
  ++at;
  while (at != end && isInnerSpace(*at)) ++at;
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  int magnitude = 0;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
    if (digit <= 9) {
      magnitude = std::min(kExponentLimit, magnitude * 10 + static_cast<int>(digit));
    } else if (!isInnerSpace(*at)) {
      break;
    }
  }
  number.scale += negative ? -magnitude : magnitude;
}

// The value of a short number, or nothing when its scale is past kExactPowers; a type mark after
// it that it does not fit is "Type mismatch" (and 0).
std::optional<double> shortValue(const ShortDecimal& number, char mark, CallSite site,
                                 Fault& fault) {
  double value = 0;
  if (number.whole != 0) {
    if (number.scale < -kExactPowers || number.scale > kExactPowers) return std::nullopt;
    value = scaledExactly(number.whole, number.scale);
  }
  if (number.negative) value = -value;
  if (mark != '%' && mark != '&') return value;
  const bool isWhole = number.digits != 0 && !number.point && !number.exponentLetter;
  const bool fits = mark == '%' ? fitsRange(value, -32768.0, 32767.0)
                                : fitsRange(value, -2147483648.0, 2147483647.0);
  if (isWhole && fits) return value;
  fault.raise(RunTimeError::typeMismatch, site);
  return 0;
}

// A decimal number of at most kExactDigits digits whose scale stays within
// kExactPowers, as nearly every number is, blanks, point, exponent and type mark included: read in
// one pass, as the general reading reads it, and its value by one multiply or divide. Nothing for
// any other, nor for a text whose first visible character is "&" (another base, or a type mark
// after a CR), which the general reading takes from the start.
std::optional<double> shortDecimal(std::string_view text, CallSite site, Fault& fault) {
  const char* at = text.data();
  const char* const end = at + text.size();
  ShortDecimal number;
  while (at != end && isInnerSpace(*at)) ++at;
  if (at != end && *at == '&') return std::nullopt;
  number.negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  if (!readShortMantissa(at, end, number)) return std::nullopt;
  readShortExponent(at, end, number);
  while (at != end && isInnerSpace(*at)) ++at;
  return shortValue(number, at != end ? *at : '\0', site, fault);
}

double readByTheRules(Cursor& cursor, CallSite site, Fault& fault) {
  return cursor.peek() == '&' ? readRadix(cursor, site, fault) : readDecimal(cursor, site, fault);
}

}  // namespace

double numericValue(std::string_view text, CallSite site, Fault& fault) {
  if (const std::optional<double> value = shortDecimal(text, site, fault)) return *value;
  return numericValueByTheRules(text, site, fault);
}

// Out of line, so that the short reading does not carry the general one's stack.
[[gnu::noinline]] double numericValueByTheRules(std::string_view text, CallSite site,
                                                Fault& fault) {
  Cursor cursor(text);
  cursor.skipWhile(isLeadingSpace);
  return readByTheRules(cursor, site, fault);
}

}  // namespace tolbrix::report
