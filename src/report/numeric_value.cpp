#include "report/numeric_value.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "report/run_time_error.h"

namespace tolbrix::report {
namespace {

constexpr int kExponentLimit = 32767;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isInnerSpace(char c) { return isLeadingSpace(c) || c == '\r'; }

// A decimal number as written, with the blanks taken out.
struct DecimalText {
  bool negative = false;
  std::string digits;         // the digits, the point left out
  int pointShift = 0;         // digits written after the point
  bool hasPoint = false;
  bool hasExponentLetter = false;
  int exponent = 0;           // already held within +-32767

  [[nodiscard]] bool isWhole() const {
    return !digits.empty() && !hasPoint && !hasExponentLetter;
  }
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

// Correctly rounded by the standard library; only the rules of what may be written are ours.
double decimalValue(const DecimalText& number, const std::source_location& where) {
  const auto firstSignificant = number.digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) return number.negative ? -0.0 : 0.0;
  const std::string_view significant = std::string_view(number.digits).substr(firstSignificant);
  const long scale = static_cast<long>(number.exponent) - number.pointShift;
  std::string normal(number.negative ? "-" : "");
  normal.append(significant).append("e").append(std::to_string(scale));
  double value = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Either side of the double range: far below it is 0, far above it is an overflow.
    const long magnitude = scale + static_cast<long>(significant.size());
    if (magnitude > 0) raise(RunTimeErrorNumber::overflow, where);
    return number.negative ? -0.0 : 0.0;
  }
  return value;
}

bool fitsRange(double value, double least, double most) { return value >= least && value <= most; }

void checkDecimalTypeMark(Cursor& cursor, const DecimalText& number, double value,
                          const std::source_location& where) {
  const char mark = nextVisible(cursor);
  bool fits = true;
  if (mark == '%') fits = number.isWhole() && fitsRange(value, -32768.0, 32767.0);
  if (mark == '&') fits = number.isWhole() && fitsRange(value, -2147483648.0, 2147483647.0);
  if (!fits) raise(RunTimeErrorNumber::typeMismatch, where);
}

double readDecimal(Cursor& cursor, const std::source_location& where) {
  DecimalText number;
  number.negative = readSign(cursor);
  readMantissa(cursor, number);
  readExponent(cursor, number);
  const double value = decimalValue(number, where);
  checkDecimalTypeMark(cursor, number, value, where);
  return value;
}

int digitValue(char c, int base) {
  const char u = upper(c);
  int value = base;
  if (isDigit(u)) value = u - '0';
  if (u >= 'A' && u <= 'F') value = u - 'A' + 10;
  return value < base ? value : -1;
}

// "&H" (hexadecimal), "&O" or a bare "&" (octal); no blank is skipped from the "&" on.
double readRadix(Cursor& cursor, const std::source_location& where) {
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
      raise(RunTimeErrorNumber::overflow, where);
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
  if (!fits) raise(RunTimeErrorNumber::typeMismatch, where);
  return value;
}

}  // namespace

double numericValue(std::string_view text, std::source_location where) {
  Cursor cursor(text);
  cursor.skipWhile(isLeadingSpace);
  return cursor.peek() == '&' ? readRadix(cursor, where) : readDecimal(cursor, where);
}

}  // namespace tolbrix::report
