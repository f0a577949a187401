/*
 * Checks names written for PowerShell in two ways: against the exact text expected, and by reading
 * that text back with a small model of how PowerShell parses one argument. Both sides of the
 * second check end as UTF-16, the name by way of utf16Of and the written text by way of
 * powerShellWord. Tables cover the bare, single-quoted and double-quoted forms, and a sweep then
 * sets many characters in surroundings that change the quoting. The model tests quotes and dashes
 * with functions of its own, so a change to the writer's must be matched here.
 */
#include "frame/powershell_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "frame/character_reader.h"
#include "frame/quoted_name.h"
#include "testing/fakes.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using Form = NameCharacters::Form;

// What Windows does not show among the characters the tests use, beyond the C1 controls: blanks
// other than the space, format characters, unassigned ones and non-characters.
constexpr std::u32string_view kWindowsHidden =
    U"\u00A0\u0378\u200B\u202C\u202E\u2028\uFEFF\uFFFE\U0001FFFE";

// Calls writeQuotedName rather than writePowerShellName, so that the choice of writer by the form
// is tested along with the writing.
std::string powerShellName(std::string_view name) {
  testing::FakeOutput sink;
  testing::FakeNameCharacters characters(Form::powerShell, kWindowsHidden);
  writeQuotedName(sink, name, characters);
  return sink.bytes();
}

// Appends one unit or two: U+1F600 adds D83D and DE00, while a lone surrogate adds just itself.
// Comparing units rather than characters lets a pair written as two escapes equal the one
// character it stands for.
void appendUtf16(std::u16string& text, char32_t code) {
  const Utf16Units utf16 = utf16Units(code);
  text.append(utf16.units.data(), utf16.count);
}

// The characters of `text`, read as WTF-8 when `loneSurrogates`; nothing when a byte starts none.
std::optional<std::u32string> charactersOf(std::string_view text, bool loneSurrogates) {
  std::u32string characters;
  for (std::size_t i = 0; i < text.size();) {
    const CharacterRead read =
        readCharacter(std::string_view(text.data() + i, text.size() - i), loneSurrogates);
    // A byte that starts no character fails the whole text instead of being skipped, so a damaged
    // result cannot pass for a shorter good one.
    if (read.kind != CharacterRead::Kind::character) return std::nullopt;
    characters += read.code;
    i += read.length;
  }
  return characters;
}

std::u16string utf16Of(std::string_view wtf8) {
  // value() throws when a byte of the name starts no character, so this takes well-formed WTF-8
  // only. Names with stray bytes therefore have a test of their own that compares the text alone.
  const std::optional<std::u32string> characters = charactersOf(wtf8, true);
  std::u16string text;
  for (const char32_t c : characters.value()) appendUtf16(text, c);
  return text;
}

bool isSingleQuote(char32_t c) {
  return c == '\'' || (c >= 0x2018 && c <= 0x201B);
}

bool isDoubleQuote(char32_t c) {
  return c == '"' || (c >= 0x201C && c <= 0x201E);
}

// `$([char]0xHHHH)` at `at` in `word`: the unit, and `at` moved past it.
std::optional<char16_t> charSubexpression(const std::u32string& word, std::size_t& at) {
  const std::u32string_view opening = U"$([char]0x";
  // compare() stops at the end of the word, so an opening cut short is simply unequal. It would
  // throw for a position past the end, but the caller comes here with `at` on a '$'.
  if (word.compare(at, opening.size(), opening) != 0) return std::nullopt;
  at += opening.size();
  unsigned value = 0;
  std::size_t digits = 0;
  // Upper-case digits only, as the writer makes them: 1B gives 1, then 1 * 16 + 11 = 27. Stopping
  // after five digits keeps the value far from overflow, and the check below refuses a fifth.
  for (; at < word.size() && digits < 5; ++at, ++digits) {
    const char32_t c = word[at];
    if (c >= '0' && c <= '9') {
      value = value * 16 + (c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value = value * 16 + (c - 'A' + 10);
    } else {
      break;
    }
  }
  // The end of the word is tested before word[at] is read. With at most four digits the value fits
  // one UTF-16 unit, so the cast below loses nothing.
  if (digits == 0 || digits > 4 || at == word.size() || word[at] != ')') return std::nullopt;
  ++at;
  return static_cast<char16_t>(value);
}

// Expects a single quote at index 0, which powerShellWord has checked, and starts behind it. In
// 'it''s' the quote at index 3 is followed by another, so the one at index 4 is taken as text; the
// quote at index 6 has nothing after it and closes the string. Any character isSingleQuote accepts
// can close it, whichever opened it.
std::optional<std::u16string> singleQuoted(const std::u32string& word) {
  std::u16string value;
  std::size_t i = 1;
  for (;; ++i) {
    if (i == word.size()) return std::nullopt;
    if (isSingleQuote(word[i])) {
      if (i + 1 == word.size() || !isSingleQuote(word[i + 1])) break;
      ++i;
    }
    appendUtf16(value, word[i]);
  }
  // Text after the closing quote would make the word more than one quoted string, so it is
  // refused.
  if (i + 1 != word.size()) return std::nullopt;
  return value;
}

std::optional<std::u16string> doubleQuoted(const std::u32string& word) {
  const std::u32string_view escapes = U"0abfnrtv";
  const std::u16string_view controls = u"\0\a\b\f\n\r\t\v";
  std::u16string value;
  std::size_t i = 1;
  while (true) {
    if (i == word.size()) return std::nullopt;
    const char32_t c = word[i];
    // A doubled quote stands for one quote and the second of the two is kept. The writer puts a
    // backtick before a quote instead, but a lone quote must still end the string here, or an
    // unescaped one would go unnoticed.
    if (isDoubleQuote(c)) {
      if (i + 1 == word.size() || !isDoubleQuote(word[i + 1])) break;
      appendUtf16(value, word[i + 1]);
      i += 2;
    } else if (c == '`') {
      // A backtick as the last character has nothing to escape and leaves the string open.
      if (++i == word.size()) return std::nullopt;
      const std::size_t at = escapes.find(word[i]);
      if (at != std::u32string_view::npos) {
        value += controls[at];
      } else {
        // After a backtick, a character outside the list stands for itself, which is how `$ and `"
        // come back as $ and ".
        appendUtf16(value, word[i]);
      }
      ++i;
    } else if (c == '$') {
      // charSubexpression moves i past the closing parenthesis, so this branch does not advance
      // it. Any other use of '$', such as $a, would expand to something else and refuses the word.
      const std::optional<char16_t> unit = charSubexpression(word, i);
      if (!unit) return std::nullopt;
      value += *unit;
    } else {
      appendUtf16(value, c);
      ++i;
    }
  }
  if (i + 1 != word.size()) return std::nullopt;
  return value;
}

// The minus sign U+2212 is not among these, so a name that starts with it stays bare.
bool isDash(char32_t c) {
  return c == '-' || (c >= 0x2013 && c <= 0x2015);
}

// Needs a word that is not empty, since it reads front(); powerShellWord refuses an empty one
// first.
std::optional<std::u16string> bare(const std::u32string& word) {
  if (word == U"--%") return std::nullopt;
  // A word that starts with a dash comes in as two at its first '.' (PowerShell issue 6291).
  if (isDash(word.front()) && word.find('.') != std::u32string::npos) return std::nullopt;
  std::u16string value;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    const bool breaks = std::u32string_view(U" `$&(){};,|<>").find(c) != std::u32string_view::npos;
    // '#' and '@' count only at the start, so a#b is one plain word and #x is not. Hidden
    // characters beyond ASCII are let through here; the sweep catches them with showsWhole.
    if (breaks || c < 0x20 || isSingleQuote(c) || isDoubleQuote(c) ||
        (i == 0 && (c == '#' || c == '@'))) {
      return std::nullopt;
    }
    appendUtf16(value, c);
  }
  return value;
}

// What PowerShell 5.1 or later makes of `word` as one argument of a command: the UTF-16 of its
// value, or nothing when the word would not be one plain argument (a variable, an expression, a
// second argument, a dash-led word split at its '.', a quote left open, the end of parsing).
// Understands what the form can write:
// a bare word, one single-quoted string, one double-quoted string with backtick escapes and
// $([char]0xHHHH); refuses anything else.
std::optional<std::u16string> powerShellWord(std::string_view text) {
  // Read as strict UTF-8, unlike the name itself: a lone surrogate left raw in the written text
  // fails here, so the writer has to escape it.
  const std::optional<std::u32string> word = charactersOf(text, false);
  if (!word || word->empty()) return std::nullopt;
  // The first character settles the form. A quote further on in a word that did not start with one
  // is refused by bare().
  if (isSingleQuote(word->front())) return singleQuoted(*word);
  if (isDoubleQuote(word->front())) return doubleQuoted(*word);
  return bare(*word);
}

struct PowerShellCase {
  const char* label;
  std::string name;
  std::string written;
  // GoogleTest finds this by argument-dependent lookup and shows a failing case by its name
  // instead of the raw bytes of the struct.
  friend void PrintTo(const PowerShellCase& c, std::ostream* os) { *os << testing::quoted(c.name); }
};

class PowerShellNameTest : public ::testing::TestWithParam<PowerShellCase> {};

TEST_P(PowerShellNameTest, WritesTheNameAsPowerShellReadsItBack) {
  const std::string text = powerShellName(GetParam().name);
  // The exact text pins the form chosen, which reading back alone would not: a plain name in
  // needless quotes has the same value. Reading back in turn shows that the text in the table
  // really means the name.
  EXPECT_EQ(text, GetParam().written) << testing::quoted(text);
  EXPECT_EQ(powerShellWord(text), std::optional<std::u16string>(utf16Of(GetParam().name)))
      << testing::quoted(text);
}

// Names that come out byte for byte. "DashAlone" stays bare because a dash needs something after
// it to call for quotes, and the '@' and '#' that end "NotSpecialToPowerShell" matter only at the
// start of a word.
INSTANTIATE_TEST_SUITE_P(
    AsWritten, PowerShellNameTest,
    ::testing::Values(
        PowerShellCase{"Plain", "dates.txt", "dates.txt"},
        PowerShellCase{"DrivePath", "Z:\\x\\dates.txt", "Z:\\x\\dates.txt"},
        PowerShellCase{"SharePath", "\\\\server\\share\\d.txt", "\\\\server\\share\\d.txt"},
        PowerShellCase{"ForwardSlashes", "C:/x/d.txt", "C:/x/d.txt"},
        PowerShellCase{"Accent", "\xc3\xa9-missing.txt", "\xc3\xa9-missing.txt"},
        PowerShellCase{"IdeographsAndEmoji", "\xe6\x97\xa5\\\xf0\x9f\x98\x80.txt",
                       "\xe6\x97\xa5\\\xf0\x9f\x98\x80.txt"},
        PowerShellCase{"NotSpecialToPowerShell", "x-~*?[1]%P%!^=+.@#", "x-~*?[1]%P%!^=+.@#"},
        PowerShellCase{"HashInside", "a#b", "a#b"}, PowerShellCase{"DashAlone", "-", "-"},
        PowerShellCase{"MinusSignFirst", "\xe2\x88\x92x.txt", "\xe2\x88\x92x.txt"}));

// Everything here shows, so single quotes are enough, and within them only single quotes change.
// Two quotes as a name become six: each is doubled, which makes four, and two enclose them. An
// empty name needs the quotes to be an argument at all, and a leading dash gets them even with no
// dot in the name.
INSTANTIATE_TEST_SUITE_P(
    SingleQuoted, PowerShellNameTest,
    ::testing::Values(
        PowerShellCase{"Empty", "", "''"},
        PowerShellCase{"Blank", "C:\\Program Files\\d.txt", "'C:\\Program Files\\d.txt'"},
        PowerShellCase{"SingleQuote", "it's", "'it''s'"},
        PowerShellCase{"OnlySingleQuotes", "''", "''''''"},
        PowerShellCase{"RightSingleQuotationMark", "it\xe2\x80\x99s",
                       "'it\xe2\x80\x99\xe2\x80\x99s'"},
        PowerShellCase{"LowAndReversedSingleQuotes", "\xe2\x80\x9a\xe2\x80\x9b",
                       "'\xe2\x80\x9a\xe2\x80\x9a\xe2\x80\x9b\xe2\x80\x9b'"},
        PowerShellCase{"TypographicDoubleQuotes", "say \xe2\x80\x9chi\xe2\x80\x9d",
                       "'say \xe2\x80\x9chi\xe2\x80\x9d'"},
        PowerShellCase{"DoubleQuote", "a\"b", "'a\"b'"}, PowerShellCase{"Dollar", "a$b", "'a$b'"},
        PowerShellCase{"Backtick", "a`b", "'a`b'"}, PowerShellCase{"Ampersand", "a&b", "'a&b'"},
        PowerShellCase{"Parentheses", "(x)", "'(x)'"}, PowerShellCase{"Braces", "{x}", "'{x}'"},
        PowerShellCase{"Semicolon", "a;b", "'a;b'"}, PowerShellCase{"Comma", "a,b", "'a,b'"},
        PowerShellCase{"Bar", "a|b", "'a|b'"}, PowerShellCase{"Redirections", "a<b>c", "'a<b>c'"},
        PowerShellCase{"HashFirst", "#x", "'#x'"}, PowerShellCase{"AtFirst", "@x", "'@x'"},
        PowerShellCase{"StopParsing", "--%", "'--%'"},
        PowerShellCase{"StopParsingWithMore", "--%x", "'--%x'"},
        PowerShellCase{"DashFirst", "-dates.txt", "'-dates.txt'"},
        PowerShellCase{"DashesFirst", "--x.txt", "'--x.txt'"},
        PowerShellCase{"DashFirstNoDot", "-x", "'-x'"},
        PowerShellCase{"EnDashFirst", "\xe2\x80\x93x.txt", "'\xe2\x80\x93x.txt'"},
        PowerShellCase{"EmDashFirst", "\xe2\x80\x94x.txt", "'\xe2\x80\x94x.txt'"},
        PowerShellCase{"HorizontalBarFirst", "\xe2\x80\x95x.txt", "'\xe2\x80\x95x.txt'"},
        PowerShellCase{"DashFirstAndSingleQuote", "-it's.txt", "'-it''s.txt'"}));

// One character that does not show forces double quotes on the whole name, and then '$', '`' and
// double quotes need a backtick while single quotes stay plain. Units up to 0xFF take two digits
// and larger ones four; U+1FFFE takes two escapes, D83F and DFFE. Some literals are split before
// "b", and one uses octal escapes before "evil", because a hexadecimal escape would swallow a
// following letter that is also a hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    DoubleQuoted, PowerShellNameTest,
    ::testing::Values(PowerShellCase{"LineFeed", "a\nb", "\"a`nb\""},
                      PowerShellCase{"LettersOfControls", "\a\b\t\n\v\f\r", "\"`a`b`t`n`v`f`r\""},
                      PowerShellCase{"Escape", "bad\x1b[31mred", "\"bad$([char]0x1B)[31mred\""},
                      PowerShellCase{"OtherControl", "\x01", "\"$([char]0x01)\""},
                      PowerShellCase{"Delete", "a\x7f", "\"a$([char]0x7F)\""},
                      PowerShellCase{"PathWithBlankAndTab", "C:\\My Files\\a\tb",
                                     "\"C:\\My Files\\a`tb\""},
                      PowerShellCase{"WhatExpands", "\n$a`b\"c", "\"`n`$a``b`\"c\""},
                      PowerShellCase{"TypographicDoubleQuoteExpands", "\xe2\x80\x9c\n\xe2\x80\x9e",
                                     "\"`\xe2\x80\x9c`n`\xe2\x80\x9e\""},
                      PowerShellCase{"SingleQuoteStaysPlain", "it's\n", "\"it's`n\""},
                      PowerShellCase{"C1Control",
                                     "a\xc2\x85"
                                     "b",
                                     "\"a$([char]0x85)b\""},
                      PowerShellCase{"NoBreakSpace",
                                     "a\xc2\xa0"
                                     "b",
                                     "\"a$([char]0xA0)b\""},
                      PowerShellCase{"RightToLeftOverride", "\342\200\256evil\342\200\254",
                                     "\"$([char]0x202E)evil$([char]0x202C)\""},
                      PowerShellCase{"Unassigned", "\xcd\xb8", "\"$([char]0x0378)\""},
                      PowerShellCase{"HiddenBeyondTheFirstPlane", "\xf0\x9f\xbf\xbe",
                                     "\"$([char]0xD83F)$([char]0xDFFE)\""},
                      PowerShellCase{"LoneHighSurrogate", "\xed\xa0\x80", "\"$([char]0xD800)\""},
                      PowerShellCase{"LoneLowSurrogate", "a\xed\xb0\x80", "\"a$([char]0xDC00)\""}));

// No UTF-16 name holds a byte that starts no character: such a byte is shown by its value.
TEST(PowerShellNameTest, AByteThatStartsNoCharacterIsShownByItsValue) {
  // E9 announces a three-byte character, but '-' cannot continue it, so E9 alone is escaped and
  // the rest is kept.
  EXPECT_EQ(powerShellName("\xe9-missing.txt"), "\"$([char]0xE9)-missing.txt\"");
  // The three-byte character is cut off after two bytes. Each of them is then escaped separately,
  // because the writer moves on by one byte after a failed read.
  EXPECT_EQ(powerShellName("a\xe2\x82"), "\"a$([char]0xE2)$([char]0x82)\"");
}

// Whether `text` shows as one line of characters that print.
bool showsWhole(std::string_view text) {
  // Has the same hidden characters as the fake in powerShellName, so that the check and the writer
  // agree on what shows.
  testing::FakeNameCharacters windows(Form::powerShell, kWindowsHidden);
  const std::optional<std::u32string> characters = charactersOf(text, false);
  if (!characters) return false;
  for (const char32_t c : *characters) {
    // The conditional applies to the whole test: ASCII is judged by range, where refusing
    // everything below 0x20 also rules out a line feed, and only characters beyond it are asked
    // about.
    if (c < 0x80 ? c < 0x20 || c == 0x7F : !windows.printable(c)) return false;
  }
  return true;
}

// Every ASCII character and a choice of others, alone and among letters and quotes: one line of
// what prints, which PowerShell reads back as the name's UTF-16.
TEST(PowerShellNameSweepTest, EveryCharacterComesOutOnOneLineAndReadsBack) {
  std::vector<std::string> characters;
  // The constructor with a count keeps NUL as a string of one character, where one from a C string
  // would be empty.
  for (int code = 0; code < 0x80; ++code) characters.emplace_back(1, static_cast<char>(code));
  for (const char* c : {"\xc3\xa9", "\xc2\x85", "\xc2\xa0", "\xe2\x80\x99", "\xe2\x80\x9c",
                        "\342\200\256\342\200\254", "\xed\xa0\x80", "\xed\xbf\xbf", "\xef\xbf\xbe",
                        "\xf0\x9f\x98\x80", "\xf0\x9f\xbf\xbe"}) {
    characters.emplace_back(c);
  }
  for (const std::string& c : characters) {
    // The surroundings bring the character together with each form's rules: beside quotes, first
    // and last, after a line feed that forces double quotes, and behind dashes. With '%', for
    // instance, "--" + c becomes --%, which has to be quoted.
    for (const std::string& name :
         {c, "x" + c, c + "x", "x" + c + "y", "x'" + c + "y", "x" + c + "'", "x\"" + c, c + c,
          "it's" + c, c + "a b", "\n" + c, c + "$x", "#" + c, c + "@", "--" + c, "-" + c + ".x",
          "\xe2\x80\x94" + c + ".x"}) {
      const std::string text = powerShellName(name);
      EXPECT_TRUE(showsWhole(text)) << testing::quoted(name) << " gave " << testing::quoted(text);
      EXPECT_EQ(powerShellWord(text), std::optional<std::u16string>(utf16Of(name)))
          << testing::quoted(name) << " gave " << testing::quoted(text);
    }
  }
}

}  // namespace
}  // namespace tolbrix::frame
