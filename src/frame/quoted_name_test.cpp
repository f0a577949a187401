/*
 * Checks the exact text writeQuotedName gives in its two shell forms, then a property that must
 * hold whatever the byte. The tables of quoted_name_test_cases.h feed two parameterised suites,
 * one per form, and their ASCII rows run a second time in the UTF-8 form. A sweep over all 256
 * byte values then asks whether the output prints on one line. Each text comes from quotedName,
 * which builds a new sink and new characters per call, so no case sees another's output.
 */
#include "frame/quoted_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frame/character_reader.h"
#include "frame/quoted_name_test_cases.h"
#include "testing/fakes.h"
#include "testing/printable.h"

namespace tolbrix::frame {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QuoteCase's own
// namespace; inside the unnamed one below it would not be found, and a failure would dump the
// object's raw bytes.
void PrintTo(const QuoteCase& c, std::ostream* os) {
  *os << testing::quoted(c.name);
}

namespace {

using Form = NameCharacters::Form;

std::string quotedName(std::string_view name, Form form) {
  testing::FakeOutput sink;
  testing::FakeNameCharacters characters(form);
  writeQuotedName(sink, name, characters);
  return sink.bytes();
}

// The argument is GoogleTest's TestParamInfo, whose own `param` is the QuoteCase, hence
// param.param.
const auto kLabel = [](const auto& param) { return std::string(param.param.label); };

class CLocaleQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(CLocaleQuoteTest, WritesTheNameAsItReadsBack) {
  const std::string text = quotedName(GetParam().name, Form::shellBytes);
  EXPECT_EQ(text, GetParam().quoted) << testing::quoted(text);
}

INSTANTIATE_TEST_SUITE_P(CoreutilsCat, CLocaleQuoteTest, ::testing::ValuesIn(kCLocaleCases),
                         kLabel);
INSTANTIATE_TEST_SUITE_P(BetterThanCoreutils, CLocaleQuoteTest,
                         ::testing::ValuesIn(kCLocaleReadBackCases), kLabel);
INSTANTIATE_TEST_SUITE_P(BracesThatExpand, CLocaleQuoteTest, ::testing::ValuesIn(kBraceCases),
                         kLabel);

class Utf8LocaleQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Utf8LocaleQuoteTest, ShowsThePrintableCharactersAsTheyAre) {
  const std::string text = quotedName(GetParam().name, Form::shellUtf8);
  EXPECT_EQ(text, GetParam().quoted) << testing::quoted(text);
}

INSTANTIATE_TEST_SUITE_P(CoreutilsCat, Utf8LocaleQuoteTest, ::testing::ValuesIn(kUtf8Cases),
                         kLabel);

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A UTF-8 locale changes nothing for a name of ASCII alone.
TEST(Utf8LocaleQuoteTest, WritesAnAsciiNameAsTheCLocaleDoes) {
  for (const auto* cases : {&kCLocaleCases, &kCLocaleReadBackCases, &kBraceCases}) {
    for (const QuoteCase& c : *cases) {
      // The C locale's text is wrong here for a name beyond ASCII: "caf\xc3\xa9" is escaped there
      // as 'caf'$'\303\251' but stays bare in UTF-8.
      if (!isAscii(c.name)) continue;
      EXPECT_EQ(quotedName(c.name, Form::shellUtf8), c.quoted) << c.label;
    }
  }
}

// What a terminal shows of `text`: whether it is one line of characters that print, ASCII alone
// when `asciiOnly`.
bool showsWhole(std::string_view text, bool asciiOnly) {
  testing::FakeNameCharacters utf8(Form::shellUtf8);
  for (std::size_t i = 0; i < text.size();) {
    const CharacterRead read =
        readCharacter(std::string_view(text.data() + i, text.size() - i), false);
    // A byte that starts no character fails at once, so a raw 0xC3 left before a quote is caught.
    if (read.kind != CharacterRead::Kind::character) return false;
    // ASCII is judged by range, so an unescaped newline (0x0A) fails; from 0x80 up the fake
    // decides, unless `asciiOnly` rejects it outright.
    if (read.code < 0x80 ? read.code < 0x20 || read.code == 0x7F
                         : asciiOnly || !utf8.printable(read.code)) {
      return false;
    }
    i += read.length;
  }
  return true;
}

// Every byte, alone and among plain letters, a single quote and a printable character: the text
// is one line of what prints, in either locale. (That bash reads each back is the bash test's.)
TEST(QuotedNameSweepTest, EveryByteComesOutOnOneLineOfWhatPrints) {
  for (int code = 0; code < 256; ++code) {
    // The count and character constructor keeps a NUL as a name of one byte, where a C string
    // would give an empty name.
    const std::string b(1, static_cast<char>(code));
    // For a byte that gets escaped, "it's" + b has a single quote and an escaped end, the pair
    // that sets `leaked` in writeSingleQuoted.
    for (const std::string& name :
         {b, "x" + b, b + "x", "x" + b + "y", "x'" + b + "y", "x" + b + "'", "x'" + b, b + b + "y",
          "it's" + b, "\xc3\xa9" + b, b + "\xc3\xa9'"}) {
      const std::string bytes = quotedName(name, Form::shellBytes);
      EXPECT_TRUE(showsWhole(bytes, true))
          << testing::quoted(name) << " gave " << testing::quoted(bytes);
      const std::string utf8 = quotedName(name, Form::shellUtf8);
      EXPECT_TRUE(showsWhole(utf8, false))
          << testing::quoted(name) << " gave " << testing::quoted(utf8);
    }
  }
}

}  // namespace
}  // namespace tolbrix::frame
