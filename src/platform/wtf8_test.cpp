/*
 * Runs one table of UTF-16 texts and their bytes through both converters, units to bytes in one
 * test and bytes to units in the other, so that a row holds only if it converts exactly each way.
 * A second table lists bytes the reader must refuse, and the last test gives each direction too
 * little room.
 */
#include "platform/wtf8.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "testing/printable.h"

namespace tolbrix::platform {
namespace {

// UTF-16 and the bytes that stand for it, each way.
struct Spelling {
  // Ends the test's name, through the lambda below, so it must be unique in the table and a valid
  // part of an identifier.
  const char* name;
  std::u16string units;
  std::string bytes;
  friend void PrintTo(const Spelling& s, std::ostream* os) { *os << testing::quoted(s.bytes); }
};

class Wtf8Test : public ::testing::TestWithParam<Spelling> {};

TEST_P(Wtf8Test, WritesTheBytesOfTheUnits) {
  std::array<char, 64> out{};
  const Converted converted = wtf8FromUtf16(std::u16string_view(GetParam().units), out);
  EXPECT_EQ(converted.problem, Converted::Problem::none);
  // Built from the size, since nothing ends the output and the Nul row has a zero byte inside.
  EXPECT_EQ(std::string(out.data(), converted.size), GetParam().bytes);
}

TEST_P(Wtf8Test, ReadsTheUnitsOfTheBytes) {
  std::array<char16_t, 64> out{};
  const Converted converted = utf16FromWtf8(GetParam().bytes, std::span<char16_t>(out));
  EXPECT_EQ(converted.problem, Converted::Problem::none);
  EXPECT_EQ(std::u16string(out.data(), converted.size), GetParam().units);
}

// The rows sit where the length changes: U+07FF is the last point of two bytes, U+0800 the first
// of three, U+FFFF the last of three. U+1F600 is the pair D83D DE00: 0x10000 + (0x3D << 10) +
// 0x200.
INSTANTIATE_TEST_SUITE_P(
    Spellings, Wtf8Test,
    ::testing::Values(
        Spelling{"Empty", u"", ""}, Spelling{"Ascii", u"12/25/1990", "12/25/1990"},
        Spelling{"Nul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        Spelling{"TwoBytes", u"\u0100\u07FF", "\xC4\x80\xDF\xBF"},
        Spelling{"ThreeBytes", u"\u0800\uFF11\uFFFF", "\xE0\xA0\x80\xEF\xBC\x91\xEF\xBF\xBF"},
        Spelling{"SurrogatePair", u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        // A surrogate without its partner keeps its own three bytes, never U+FFFD's.
        Spelling{"LoneLead",
                 {u'a', char16_t{0xD800}, u'b'},
                 "a\xED\xA0\x80"
                 "b"},
        Spelling{"LoneTrail", {char16_t{0xDFFF}}, "\xED\xBF\xBF"},
        Spelling{"TrailThenLead", {char16_t{0xDC00}, char16_t{0xD800}}, "\xED\xB0\x80\xED\xA0\x80"},
        Spelling{"LeadAtTheEnd", {u'x', char16_t{0xDBFF}}, "x\xED\xAF\xBF"}),
    [](const auto& param) { return std::string(param.param.name); });

// Bytes that no UTF-16 gives: each would be a second spelling of some name, or none at all.
class NotWtf8Test : public ::testing::TestWithParam<std::string> {};

TEST_P(NotWtf8Test, IsRefused) {
  std::array<char16_t, 64> out{};
  EXPECT_EQ(utf16FromWtf8(GetParam(), std::span<char16_t>(out)).problem,
            Converted::Problem::notWtf8);
}

// C0 AF, E0 80 AF and F0 80 80 AF each spell 0x2F, the slash, in too many bytes; F4 90 80 80 would
// be 0x110000, past the last code point.
INSTANTIATE_TEST_SUITE_P(Bytes, NotWtf8Test,
                         ::testing::Values("\x80", "a\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF",
                                           "\xF0\x80\x80\xAF", "\xF4\x90\x80\x80",
                                           "\xF5\x80\x80\x80", "\xFF", "\xC4", "\xE0\xA0",
                                           "\xC4\x41",
                                           // a pair written as two surrogates
                                           "\xED\xA0\xBD\xED\xB8\x80"),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(Wtf8RoomTest, SaysWhenTheOutputIsTooSmall) {
  // The first two letters leave one byte, and U+0100 needs two.
  std::array<char, 3> bytes{};
  EXPECT_EQ(wtf8FromUtf16(std::u16string_view(u"ab\u0100"), bytes).problem,
            Converted::Problem::noRoom);
  std::array<char16_t, 1> units{};
  EXPECT_EQ(utf16FromWtf8("\xF0\x9F\x98\x80", std::span<char16_t>(units)).problem,
            Converted::Problem::noRoom);
}

}  // namespace
}  // namespace tolbrix::platform
