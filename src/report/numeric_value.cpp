#include "report/numeric_value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace tolbrix::report {
namespace {

constexpr int kExponentLimit = 32767;
// Whole numbers of up to 15 digits are below 2^53, so a double holds them exactly.
constexpr std::size_t kExactDigits = 15;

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

// A decimal number as written, with the blanks taken out.
struct DecimalText {
  bool negative = false;
  std::string digits;  // the digits, the point left out
  int pointShift = 0;  // digits written after the point
  bool hasPoint = false;
  bool hasExponentLetter = false;
  int exponent = 0;  // already held within +-32767

  [[nodiscard]] bool isWhole() const { return !digits.empty() && !hasPoint && !hasExponentLetter; }
};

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
      number.digits.push_back(c);
      if (number.hasPoint) ++number.pointShift;
    } else if (c == '.' && !number.hasPoint) {
      number.hasPoint = true;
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
  number.hasExponentLetter = true;
  const bool negative = readSign(cursor);
  int magnitude = 0;
  for (char c = nextVisible(cursor); isDigit(c); c = nextVisible(cursor)) {
    magnitude = std::min(kExponentLimit, magnitude * 10 + (c - '0'));
    cursor.advance();
  }
  number.exponent = negative ? -magnitude : magnitude;
}

// Correctly rounded by the C library; only the rules of what may be written are ours. strtod
// rather than from_chars: from_chars would pull in libm, and loading it costs more than a run.
double decimalValue(const DecimalText& number, Fault& fault, const std::source_location& where) {
  const auto firstSignificant = number.digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) return number.negative ? -0.0 : 0.0;
  const std::string_view significant = std::string_view(number.digits).substr(firstSignificant);
  const long scale = static_cast<long>(number.exponent) - number.pointShift;
  if (scale == 0 && significant.size() <= kExactDigits) {
    // A plain whole number is exact in a double; most date fields are one.
    std::int64_t whole = 0;
    for (const char digit : significant) whole = whole * 10 + (digit - '0');
    const auto value = static_cast<double>(whole);
    return number.negative ? -value : value;
  }
  std::string normal(number.negative ? "-" : "");
  normal.append(significant).append("e").append(std::to_string(scale));
  // Below the double range it is a subnormal or 0, no error; above, it rounds to infinity.
  const double value = std::strtod(normal.c_str(), nullptr);
  if (!std::isinf(value)) return value;
  fault.raise(RunTimeErrorNumber::overflow, where);
  return 0;
}

bool fitsRange(double value, double least, double most) {
  return value >= least && value <= most;
}

bool fitsDecimalTypeMark(char mark, const DecimalText& number, double value) {
  if (mark == '%') return number.isWhole() && fitsRange(value, -32768.0, 32767.0);
  if (mark == '&') return number.isWhole() && fitsRange(value, -2147483648.0, 2147483647.0);
  return true;
}

double readDecimal(Cursor& cursor, Fault& fault, const std::source_location& where) {
  DecimalText number;
  number.negative = readSign(cursor);
  readMantissa(cursor, number);
  readExponent(cursor, number);
  const double value = decimalValue(number, fault, where);
  if (fault) return 0;
  if (fitsDecimalTypeMark(nextVisible(cursor), number, value)) return value;
  fault.raise(RunTimeErrorNumber::typeMismatch, where);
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
double readRadix(Cursor& cursor, Fault& fault, const std::source_location& where) {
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
      fault.raise(RunTimeErrorNumber::overflow, where);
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
  fault.raise(RunTimeErrorNumber::typeMismatch, where);
  return 0;
}

}  // namespace

double numericValue(std::string_view text, Fault& fault, std::source_location where) {
  Cursor cursor(text);
  cursor.skipWhile(isLeadingSpace);
  return cursor.peek() == '&' ? readRadix(cursor, fault, where) : readDecimal(cursor, fault, where);
}

}  // namespace tolbrix::report
