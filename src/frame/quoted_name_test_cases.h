/*
 * Pairs names with the exact text the shell forms must write for them, in four tables split by
 * locale and by where the result departs from coreutils. The table tests compare both columns: the
 * first three tables run in the C locale form, with their ASCII rows repeated in the UTF-8 form,
 * and the last runs in the UTF-8 form. The bash test takes the names alone, quotes them again in
 * both forms and compares what bash returns with the name. A row added to a table therefore
 * reaches both tests with no other change. As inline variables, the tables are one object each
 * however many sources include them.
 */
#pragma once

// The names the quoting tests write and read back, with what each must be written as: shared by
// the table tests, which run on every platform, and by the sweep that pastes each into bash.
#include <string>
#include <vector>

namespace tolbrix::frame {

// One row, filled by position, so the order of the fields matters: swapping the last two still
// compiles, as both are strings. To derive a row by hand, follow writeSingleQuoted. For a, a
// single quote and a newline, the name has a quote and ends in an escape, so `leaked` is true: it
// writes ' to open, '' before the a, then a, then '\'' for the quote, then '$' and \n for the
// newline, and ' to close. Together that is '''a'\'''$'\n', the row SingleQuoteThenControlLast.
struct QuoteCase {
  // Becomes the last part of the test's name through kLabel, so it must be non-null, not empty,
  // made of ASCII letters, digits or underscores, and unique within its table; GoogleTest refuses
  // other names when it registers the tests. The same label in two tables would not clash, because
  // each table is instantiated under its own prefix or suite. The pointer owns nothing, which is
  // fine for the string literals used here, as they live as long as the program. The ASCII test
  // also prints it to tell which row failed, since its rows share one test.
  const char* label;
  // The raw bytes of the name, valid UTF-8 or not. A \x escape takes every hex digit that follows,
  // which is why some literals are split before a b: "\x07b" in one piece would be the single byte
  // 0x7B, an open brace, and "\x80b" would not fit in a byte. No split is needed before a letter
  // that is not a hex digit, as in "\x01y". The string is built from a C string, so a NUL written
  // in the literal would silently cut the name there; the sweep in quoted_name_test.cpp covers
  // that byte instead.
  std::string name;
  // The text compared byte for byte, so another quoting that a shell reads the same way still
  // fails. Escapes in it are visible characters, not control bytes: the text for a, newline, b is
  // 'a'$'\n''b', eleven characters with a real backslash, doubled in an ordinary literal and
  // single in a raw one. Octal digits come from the byte in groups of two, three and three bits:
  // 0x1B gives 0, 3, 3 and so \033, while 0xFF gives \377. A name that starts with an escape
  // begins with '', because the opening quote is closed before the $.
  std::string quoted;
};

// Each quoted text is what `LC_ALL=C cat -- NAME` printed for a missing NAME, coreutils 9.1.
inline const std::vector<QuoteCase> kCLocaleCases{
    QuoteCase{"Lowercase", "abc", "abc"},
    QuoteCase{"Path",
              "usr/local/share/tolbrix-2.0_rc1/data@home/100%/a+b,c/..hidden/file.name.tar.gz",
              "usr/local/share/tolbrix-2.0_rc1/data@home/100%/a+b,c/..hidden/file.name.tar.gz"},
    QuoteCase{"Dot", ".", "."},
    QuoteCase{"DotDot", "..", ".."},
    QuoteCase{"Slash", "/", "/"},
    QuoteCase{"LeadingDashes", "--x", "--x"},
    QuoteCase{"Hash", "#", "'#'"},
    QuoteCase{"HashFirst", "#x", "'#x'"},
    QuoteCase{"HashInside", "x#y", "x#y"},
    QuoteCase{"Tilde", "~", "'~'"},
    QuoteCase{"TildeFirst", "~x", "'~x'"},
    QuoteCase{"TildeInside", "x~", "x~"},
    QuoteCase{"OpenBrace", "{", "'{'"},
    QuoteCase{"CloseBrace", "}", "'}'"},
    QuoteCase{"BracePair", "{}", "{}"},
    QuoteCase{"BraceFirst", "{x", "{x"},
    QuoteCase{"BraceLast", "x}", "x}"},
    QuoteCase{"CloseBracket", "]x]", "]x]"},
    QuoteCase{"Blank", " ", "' '"},
    QuoteCase{"BlankFirst", " x", "' x'"},
    QuoteCase{"BlankInside", "x y", "'x y'"},
    QuoteCase{"BangFirst", "!x", "'!x'"},
    QuoteCase{"BangInside", "x!y", "'x!y'"},
    QuoteCase{"DoubleQuoteFirst", "\"x", "'\"x'"},
    QuoteCase{"DoubleQuoteInside", "x\"y", "'x\"y'"},
    QuoteCase{"DollarFirst", "$x", "'$x'"},
    QuoteCase{"DollarInside", "x$y", "'x$y'"},
    QuoteCase{"AmpersandFirst", "&x", "'&x'"},
    QuoteCase{"AmpersandInside", "x&y", "'x&y'"},
    QuoteCase{"OpenParenFirst", "(x", "'(x'"},
    QuoteCase{"OpenParenInside", "x(y", "'x(y'"},
    QuoteCase{"CloseParenFirst", ")x", "')x'"},
    QuoteCase{"CloseParenInside", "x)y", "'x)y'"},
    QuoteCase{"StarFirst", "*x", "'*x'"},
    QuoteCase{"StarInside", "x*y", "'x*y'"},
    QuoteCase{"ColonFirst", ":x", "':x'"},
    QuoteCase{"ColonInside", "x:y", "'x:y'"},
    QuoteCase{"SemicolonFirst", ";x", "';x'"},
    QuoteCase{"SemicolonInside", "x;y", "'x;y'"},
    QuoteCase{"LessFirst", "<x", "'<x'"},
    QuoteCase{"LessInside", "x<y", "'x<y'"},
    QuoteCase{"EqualsFirst", "=x", "'=x'"},
    QuoteCase{"EqualsInside", "x=y", "'x=y'"},
    QuoteCase{"GreaterFirst", ">x", "'>x'"},
    QuoteCase{"GreaterInside", "x>y", "'x>y'"},
    QuoteCase{"QuestionFirst", "?x", "'?x'"},
    QuoteCase{"QuestionInside", "x?y", "'x?y'"},
    QuoteCase{"OpenBracketFirst", "[x", "'[x'"},
    QuoteCase{"OpenBracketInside", "x[y", "'x[y'"},
    QuoteCase{"BackslashFirst", "\\x", "'\\x'"},
    QuoteCase{"BackslashInside", "x\\y", "'x\\y'"},
    QuoteCase{"CaretFirst", "^x", "'^x'"},
    QuoteCase{"CaretInside", "x^y", "'x^y'"},
    QuoteCase{"BacktickFirst", "`x", "'`x'"},
    QuoteCase{"BacktickInside", "x`y", "'x`y'"},
    QuoteCase{"BarFirst", "|x", "'|x'"},
    QuoteCase{"BarInside", "x|y", "'x|y'"},
    QuoteCase{"Empty", "", "''"},
    QuoteCase{"SingleQuote", "'", "\"'\""},
    QuoteCase{"TwoSingleQuotes", "''", "\"''\""},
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
    QuoteCase{"SingleQuoteBackslash", "'\\'", R"(''\''\'\''')"},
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
    QuoteCase{"Tab", "a\tb", "'a'$'\\t''b'"},
    QuoteCase{"Newline", "a\nb", "'a'$'\\n''b'"},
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
    QuoteCase{"ControlsAroundSingleQuote", "a\n'\nb", R"('a'$'\n'\'''$'\n''b')"},
    QuoteCase{"SingleQuoteAndControlMixed", "a'b\nc$d", "'a'\\''b'$'\\n''c$d'"},
    QuoteCase{"SingleQuoteThenControlLast", "a'\n", "'''a'\\'''$'\\n'"},
    QuoteCase{"SingleQuoteFirstControlLast", "'\n", "''\\'''$'\\n'"},
    QuoteCase{"PlainSingleQuoteControlPlainControl",
              "a'\x01"
              "b\x02",
              R"('''a'\'''$'\001''b'$'\002')"},
    QuoteCase{"ControlFirstSingleQuoteControlThenPlain", "\x01'\x02x",
              R"(''$'\001'\'''$'\002''x')"},
};

// Where coreutils 9.1 opens no $'...' before a first escape, so that bash would read a backslash
// and digits: the name's bytes instead. coreutils printed, in the order of the rows,
// '\001'\'''$'\002'   '\001''a'\'''$'\002'   '\200\201'\''x'$'\377'   '\n\n'\'''$'\n\n'
inline const std::vector<QuoteCase> kCLocaleReadBackCases{
    QuoteCase{"ControlFirstSingleQuoteControlLast", "\x01'\x02", R"(''$'\001'\'''$'\002')"},
    QuoteCase{"ControlPlainSingleQuoteControl",
              "\x01"
              "a'\x02",
              R"(''$'\001''a'\'''$'\002')"},
    QuoteCase{"HighBytesSingleQuoteHighByteLast", "\x80\x81'x\xff", R"(''$'\200\201'\''x'$'\377')"},
    QuoteCase{"ControlsSingleQuoteControls", "\n\n'\n\n", R"(''$'\n\n'\'''$'\n\n')"},
};

// Where coreutils 9.1 writes the name bare and bash would expand its braces into other words
// (two, three, none): quoted. Braces that bash leaves as they are stay bare.
inline const std::vector<QuoteCase> kBraceCases{
    QuoteCase{"BraceList", "{a,b}", "'{a,b}'"},
    QuoteCase{"BraceListInWord", "x{a,b}y", "'x{a,b}y'"},
    QuoteCase{"BraceSequence", "{a..c}", "'{a..c}'"},
    QuoteCase{"BraceNumberSequence", "d{1..3}.txt", "'d{1..3}.txt'"},
    QuoteCase{"BraceEmptyList", "{,}", "'{,}'"},
    QuoteCase{"BraceNested", "{a,{b}}", "'{a,{b}}'"},
    QuoteCase{"BraceListAfterLoneBrace", "{x{a,b}", "'{x{a,b}'"},
    QuoteCase{"BraceListWithSingleQuote", "{a,b}'s", "'{a,b}'\\''s'"},
    QuoteCase{"BraceListWithEscape", "{a,b}\n", "'{a,b}'$'\\n'"},
    QuoteCase{"CommaBeforeBraces", "a,{b}", "a,{b}"},
    QuoteCase{"CommaAfterBraces", "{a},b", "{a},b"},
    QuoteCase{"DotsAfterBraces", "{a}..b", "{a}..b"},
    QuoteCase{"NoCloseBrace", "{a,b", "{a,b"},
};

// In a UTF-8 locale: what `LC_ALL=C.UTF-8 cat -- NAME` printed, coreutils 9.1, for characters
// whose printing the tests' fake gives as glibc does.
inline const std::vector<QuoteCase> kUtf8Cases{
    QuoteCase{"Accents", "\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9t\xc3\xa9.txt"},
    QuoteCase{"AccentLast", "caf\xc3\xa9", "caf\xc3\xa9"},
    QuoteCase{"Ideographs", "\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
    QuoteCase{"FourBytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    QuoteCase{"NoBreakSpace",
              "a\xc2\xa0"
              "b",
              "a\xc2\xa0"
              "b"},
    QuoteCase{"ZeroWidthSpace", "\xe2\x80\x8b", "\xe2\x80\x8b"},
    QuoteCase{"AccentAndSingleQuote", "\xc3\xa9t\xc3\xa9's", "\"\xc3\xa9t\xc3\xa9's\""},
    QuoteCase{"SingleQuoteBlankAccent", "it's \xc3\xa9", "\"it's \xc3\xa9\""},
    QuoteCase{"FourBytesAndSingleQuote", "\xf0\x9f\x98\x80's", "\"\xf0\x9f\x98\x80's\""},
    QuoteCase{"SingleQuoteFirstThenAccent", "'\xc3\xa9", "\"'\xc3\xa9\""},
    QuoteCase{"HashFirstSingleQuoteAccent", "#'\xc3\xa9", "\"#'\xc3\xa9\""},
    QuoteCase{"BlankAndAccent", "a b \xc3\xa9", "'a b \xc3\xa9'"},
    QuoteCase{"AccentAndDoubleQuote", "\xc3\xa9\"", "'\xc3\xa9\"'"},
    QuoteCase{"HashFirstAccent", "#\xc3\xa9", "'#\xc3\xa9'"},
    QuoteCase{"HashAfterAccent", "\xc3\xa9#", "\xc3\xa9#"},
    QuoteCase{"TildeFirstAccent", "~\xc3\xa9", "'~\xc3\xa9'"},
    QuoteCase{"BraceFirstAccent", "{\xc3\xa9", "{\xc3\xa9"},
    QuoteCase{"LeadByteAlone", "\xc3", "''$'\\303'"},
    QuoteCase{"LeadByteLast", "a\xc3", "'a'$'\\303'"},
    QuoteCase{"LeadByteThenPlain", "\xc3x", "''$'\\303''x'"},
    QuoteCase{"CutShort", "\xe2\x82", "''$'\\342\\202'"},
    QuoteCase{"CutShortThenWhole", "\xe2\x82\xe2\x82\xac", "''$'\\342\\202''\xe2\x82\xac'"},
    QuoteCase{"WholeThenCutShort",
              "a\xe2\x82\xac"
              "b\xe2\x82",
              "'a\xe2\x82\xac"
              "b'$'\\342\\202'"},
    QuoteCase{"Surrogate", "\xed\xa0\x80", R"(''$'\355\240\200')"},
    QuoteCase{"Overlong", "\xc0\xaf", "''$'\\300\\257'"},
    QuoteCase{"BeyondUnicode", "\xf4\x90\x80\x80", R"(''$'\364\220\200\200')"},
    QuoteCase{"C1Control", "\xc2\x85", "''$'\\302\\205'"},
    QuoteCase{"FirstC1Control", "\xc2\x80", "''$'\\302\\200'"},
    QuoteCase{"Unassigned", "\xcd\xb8", "''$'\\315\\270'"},
    QuoteCase{"LineSeparator", "\xe2\x80\xa8", R"(''$'\342\200\250')"},
    QuoteCase{"NonCharacter", "\xef\xbf\xbe", R"(''$'\357\277\276')"},
    QuoteCase{"NewlineBetweenAccents", "\xc3\xa9\n\xc3\xa9", "'\xc3\xa9'$'\\n''\xc3\xa9'"},
    QuoteCase{"ControlBetweenAccents", "\xc3\xa9\x01\xc3\xa9", "'\xc3\xa9'$'\\001''\xc3\xa9'"},
    QuoteCase{"ControlThenAccent", "\x01\xc3\xa9", "''$'\\001''\xc3\xa9'"},
    QuoteCase{"AccentThenControl", "\xc3\xa9\x01", "'\xc3\xa9'$'\\001'"},
    QuoteCase{"AccentSingleQuoteControl", "\xc3\xa9'\x01", "'''\xc3\xa9'\\'''$'\\001'"},
    QuoteCase{"AccentSingleQuoteLeadByte", "\xc3\xa9'\xc3", "'''\xc3\xa9'\\'''$'\\303'"},
    QuoteCase{"SingleQuoteThenLineSeparator", "'\xe2\x80\xa8", R"(''\'''$'\342\200\250')"},
    QuoteCase{"ControlSingleQuoteAccent", "\x01'\xc3\xa9", "''$'\\001'\\''\xc3\xa9'"},
    // coreutils: '\342\200\250'\'''$'\342\200\250', which bash misreads as above.
    QuoteCase{"LineSeparatorsAroundSingleQuote", "\xe2\x80\xa8'\xe2\x80\xa8",
              R"(''$'\342\200\250'\'''$'\342\200\250')"},
};

}  // namespace tolbrix::frame
