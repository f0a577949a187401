#include "frame/quoted_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

class StringSink final : public report::TextSink {
 public:
  void printText(std::string_view text) override { text_ += text; }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string quotedName(std::string_view name) {
  StringSink sink;
  writeQuotedName(sink, name);
  return sink.text();
}

// What a POSIX shell with $'...' makes of `word`, or nothing when the word would expand, split
// or not end. Only what the quoting can produce is understood; anything else is a failure.
std::optional<std::string> shellWord(std::string_view word) {
  std::string value;
  std::size_t i = 0;
  const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
  while (i < word.size()) {
    const char c = word[i];
    if (c == '\'') {
      const std::size_t end = word.find('\'', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      value += word.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (c == '"') {
      ++i;
      while (i < word.size() && word[i] != '"') {
        if (word[i] == '$' || word[i] == '`' || word[i] == '\\' || word[i] == '!') {
          return std::nullopt;
        }
        value += word[i++];
      }
      if (i == word.size()) return std::nullopt;
      ++i;
    } else if (c == '$' && i + 1 < word.size() && word[i + 1] == '\'') {
      i += 2;
      while (i < word.size() && word[i] != '\'') {
        if (word[i] != '\\') {
          value += word[i++];
          continue;
        }
        if (++i == word.size()) return std::nullopt;
        const char e = word[i];
        if (isOctal(e)) {
          int code = 0;
          for (int digits = 0; digits < 3 && i < word.size() && isOctal(word[i]); ++digits) {
            code = code * 8 + (word[i++] - '0');
          }
          value += static_cast<char>(code);
          continue;
        }
        const std::string_view letters = "abfnrtv";
        const std::string_view bytes = "\a\b\f\n\r\t\v";
        const std::size_t at = letters.find(e);
        if (at == std::string_view::npos) return std::nullopt;
        value += bytes[at];
        ++i;
      }
      if (i == word.size()) return std::nullopt;
      ++i;
    } else if (c == '\\' && i + 1 < word.size()) {
      value += word[i + 1];
      i += 2;
    } else if (std::string_view(" \t\n!\"$&()*;<=>?[\\^`|").find(c) != std::string_view::npos) {
      return std::nullopt;
    } else {
      value += c;
      ++i;
    }
  }
  return value;
}

struct QuoteCase {
  const char* label;
  std::string name;
  std::string quoted;
  friend void PrintTo(const QuoteCase& c, std::ostream* os) { *os << testing::quoted(c.name); }
};

class QuotedNameTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedNameTest, WritesWhatCoreutilsWrites) {
  EXPECT_EQ(quotedName(GetParam().name), GetParam().quoted)
      << testing::quoted(quotedName(GetParam().name));
}

// Each quoted text is what `LC_ALL=C cat -- NAME` printed for a missing NAME, coreutils 9.1.
INSTANTIATE_TEST_SUITE_P(
    CoreutilsCat, QuotedNameTest,
    ::testing::Values(
        QuoteCase{"Lowercase", "abc", "abc"},
        QuoteCase{"Path",
                  "usr/local/share/tolbrix-2.0_rc1/data@home/100%/a+b,c/..hidden/file.name.tar.gz",
                  "usr/local/share/tolbrix-2.0_rc1/data@home/100%/a+b,c/..hidden/file.name.tar.gz"},
        QuoteCase{"Dot", ".", "."}, QuoteCase{"DotDot", "..", ".."}, QuoteCase{"Slash", "/", "/"},
        QuoteCase{"LeadingDashes", "--x", "--x"}, QuoteCase{"Hash", "#", "'#'"},
        QuoteCase{"HashFirst", "#x", "'#x'"}, QuoteCase{"HashInside", "x#y", "x#y"},
        QuoteCase{"Tilde", "~", "'~'"}, QuoteCase{"TildeFirst", "~x", "'~x'"},
        QuoteCase{"TildeInside", "x~", "x~"}, QuoteCase{"OpenBrace", "{", "'{'"},
        QuoteCase{"CloseBrace", "}", "'}'"}, QuoteCase{"BracePair", "{}", "{}"},
        QuoteCase{"BraceFirst", "{x", "{x"}, QuoteCase{"BraceLast", "x}", "x}"},
        QuoteCase{"CloseBracket", "]x]", "]x]"}, QuoteCase{"Blank", " ", "' '"},
        QuoteCase{"BlankFirst", " x", "' x'"}, QuoteCase{"BlankInside", "x y", "'x y'"},
        QuoteCase{"BangFirst", "!x", "'!x'"}, QuoteCase{"BangInside", "x!y", "'x!y'"},
        QuoteCase{"DoubleQuoteFirst", "\"x", "'\"x'"},
        QuoteCase{"DoubleQuoteInside", "x\"y", "'x\"y'"}, QuoteCase{"DollarFirst", "$x", "'$x'"},
        QuoteCase{"DollarInside", "x$y", "'x$y'"}, QuoteCase{"AmpersandFirst", "&x", "'&x'"},
        QuoteCase{"AmpersandInside", "x&y", "'x&y'"}, QuoteCase{"OpenParenFirst", "(x", "'(x'"},
        QuoteCase{"OpenParenInside", "x(y", "'x(y'"}, QuoteCase{"CloseParenFirst", ")x", "')x'"},
        QuoteCase{"CloseParenInside", "x)y", "'x)y'"}, QuoteCase{"StarFirst", "*x", "'*x'"},
        QuoteCase{"StarInside", "x*y", "'x*y'"}, QuoteCase{"ColonFirst", ":x", "':x'"},
        QuoteCase{"ColonInside", "x:y", "'x:y'"}, QuoteCase{"SemicolonFirst", ";x", "';x'"},
        QuoteCase{"SemicolonInside", "x;y", "'x;y'"}, QuoteCase{"LessFirst", "<x", "'<x'"},
        QuoteCase{"LessInside", "x<y", "'x<y'"}, QuoteCase{"EqualsFirst", "=x", "'=x'"},
        QuoteCase{"EqualsInside", "x=y", "'x=y'"}, QuoteCase{"GreaterFirst", ">x", "'>x'"},
        QuoteCase{"GreaterInside", "x>y", "'x>y'"}, QuoteCase{"QuestionFirst", "?x", "'?x'"},
        QuoteCase{"QuestionInside", "x?y", "'x?y'"}, QuoteCase{"OpenBracketFirst", "[x", "'[x'"},
        QuoteCase{"OpenBracketInside", "x[y", "'x[y'"}, QuoteCase{"BackslashFirst", "\\x", "'\\x'"},
        QuoteCase{"BackslashInside", "x\\y", "'x\\y'"}, QuoteCase{"CaretFirst", "^x", "'^x'"},
        QuoteCase{"CaretInside", "x^y", "'x^y'"}, QuoteCase{"BacktickFirst", "`x", "'`x'"},
        QuoteCase{"BacktickInside", "x`y", "'x`y'"}, QuoteCase{"BarFirst", "|x", "'|x'"},
        QuoteCase{"BarInside", "x|y", "'x|y'"}, QuoteCase{"Empty", "", "''"},
        QuoteCase{"SingleQuote", "'", "\"'\""}, QuoteCase{"TwoSingleQuotes", "''", "\"''\""},
        QuoteCase{"SingleQuoteInWord", "it's", "\"it's\""},
        QuoteCase{"SingleQuoteWithBlankAndSlash", "don't stop/now", "\"don't stop/now\""},
        QuoteCase{"SingleQuoteWithColon", "it's:x", "\"it's:x\""},
        QuoteCase{"SingleQuoteWithSafePunctuation", "a'%+,-.@]_9", "\"a'%+,-.@]_9\""},
        QuoteCase{"SingleQuoteHashFirst", "#it's", "\"#it's\""},
        QuoteCase{"SingleQuoteTildeFirst", "~it's", "\"~it's\""},
        QuoteCase{"SingleQuoteHashInside", "it's#", "'it'\\''s#'"},
        QuoteCase{"SingleQuoteTildeInside", "it's~", "'it'\\''s~'"},
        QuoteCase{"SingleQuoteBrace", "{'", "'{'\\'''"},
        QuoteCase{"SingleQuoteDollar", "it's$x", "'it'\\''s$x'"},
        QuoteCase{"SingleQuoteDoubleQuote", "x'\"", "'x'\\''\"'"},
        QuoteCase{"SingleQuoteBackslash", "'\\'", "''\\''\\'\\'''"},
        QuoteCase{"SingleQuoteFirstThenDollar", "'$", "''\\''$'"},
        QuoteCase{"DollarThenSingleQuoteLast", "$'", "'$'\\'''"},
        QuoteCase{"SeveralSingleQuotesAndDollar", "a'b'c$", "'a'\\''b'\\''c$'"},
        QuoteCase{"Bell",
                  "a\x07"
                  "b",
                  "'a'$'\\a''b'"},
        QuoteCase{"Backspace",
                  "a\x08"
                  "b",
                  "'a'$'\\b''b'"},
        QuoteCase{"Tab", "a\tb", "'a'$'\\t''b'"}, QuoteCase{"Newline", "a\nb", "'a'$'\\n''b'"},
        QuoteCase{"VerticalTab",
                  "a\x0b"
                  "b",
                  "'a'$'\\v''b'"},
        QuoteCase{"FormFeed",
                  "a\x0c"
                  "b",
                  "'a'$'\\f''b'"},
        QuoteCase{"CarriageReturn",
                  "a\x0d"
                  "b",
                  "'a'$'\\r''b'"},
        QuoteCase{"Control01",
                  "a\x01"
                  "b",
                  "'a'$'\\001''b'"},
        QuoteCase{"Control1F",
                  "a\x1f"
                  "b",
                  "'a'$'\\037''b'"},
        QuoteCase{"Escape", "bad\x1b[31mred", "'bad'$'\\033''[31mred'"},
        QuoteCase{"Delete",
                  "a\x7f"
                  "b",
                  "'a'$'\\177''b'"},
        QuoteCase{"Byte80",
                  "a\x80"
                  "b",
                  "'a'$'\\200''b'"},
        QuoteCase{"ByteC3", "caf\xc3\xa9", "'caf'$'\\303\\251'"},
        QuoteCase{"ByteFF",
                  "a\xff"
                  "b",
                  "'a'$'\\377''b'"},
        QuoteCase{"OnlyNewline", "\n", "''$'\\n'"},
        QuoteCase{"ControlFirst", "\x1b[0m", "''$'\\033''[0m'"},
        QuoteCase{"ControlLast", "ab\n", "'ab'$'\\n'"},
        QuoteCase{"ConsecutiveControls", "a\n\tb", "'a'$'\\n\\t''b'"},
        QuoteCase{"ConsecutiveHighBytes",
                  "a\x7f\x80"
                  "b",
                  "'a'$'\\177\\200''b'"},
        QuoteCase{"OnlyControls", "\x01\x02", "''$'\\001\\002'"},
        QuoteCase{"BlankAndNewline", "a b\nc", "'a b'$'\\n''c'"},
        QuoteCase{"SingleQuoteThenControlThenPlain", "x'\x01y", "'x'\\'''$'\\001''y'"},
        QuoteCase{"ControlThenSingleQuote", "a\n'", "'a'$'\\n'\\'''"},
        QuoteCase{"ControlsAroundSingleQuote", "a\n'\nb", "'a'$'\\n'\\'''$'\\n''b'"},
        QuoteCase{"SingleQuoteAndControlMixed", "a'b\nc$d", "'a'\\''b'$'\\n''c$d'"},
        QuoteCase{"SingleQuoteThenControlLast", "a'\n", "'''a'\\'''$'\\n'"},
        QuoteCase{"SingleQuoteFirstControlLast", "'\n", "''\\'''$'\\n'"},
        QuoteCase{"PlainSingleQuoteControlPlainControl",
                  "a'\x01"
                  "b\x02",
                  "'''a'\\'''$'\\001''b'$'\\002'"},
        QuoteCase{"ControlFirstSingleQuoteControlLast", "\x01'\x02", "'\\001'\\'''$'\\002'"},
        QuoteCase{"ControlPlainSingleQuoteControl",
                  "\x01"
                  "a'\x02",
                  "'\\001''a'\\'''$'\\002'"},
        QuoteCase{"HighBytesSingleQuoteHighByteLast", "\x80\x81'x\xff",
                  "'\\200\\201'\\''x'$'\\377'"},
        QuoteCase{"ControlsSingleQuoteControls", "\n\n'\n\n", "'\\n\\n'\\'''$'\\n\\n'"},
        QuoteCase{"ControlFirstSingleQuoteControlThenPlain", "\x01'\x02x",
                  "''$'\\001'\\'''$'\\002''x'"}),
    [](const auto& param) { return std::string(param.param.label); });

// Every byte, alone and among plain letters and a single quote: the text is one line of
// printable ASCII and a shell reads the name back from it, so no escape names the wrong byte.
// (A name with a single quote that starts with an escaped byte and ends with one does not read
// back, as in coreutils; none of these has that shape.)
TEST(QuotedNameSweepTest, EveryByteComesOutPrintableAndReadsBack) {
  for (int code = 0; code < 256; ++code) {
    const std::string b(1, static_cast<char>(code));
    for (const std::string& name : {b, "x" + b, b + "x", "x" + b + "y", "x'" + b + "y",
                                    "x" + b + "'", "x'" + b, b + b + "y", "it's" + b}) {
      const std::string text = quotedName(name);
      for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_TRUE(byte >= 0x20 && byte < 0x7F)
            << testing::quoted(name) << " gave " << testing::quoted(text);
      }
      EXPECT_EQ(shellWord(text), std::optional<std::string>(name))
          << testing::quoted(name) << " gave " << testing::quoted(text);
    }
  }
}

}  // namespace
}  // namespace tolbrix::frame
