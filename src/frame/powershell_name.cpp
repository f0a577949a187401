#include "frame/powershell_name.h"

#include <array>
#include <cstddef>

#include "frame/character_reader.h"

namespace tolbrix::frame {
namespace {

// One character of the name, or a byte that starts none.
struct Piece {
  std::size_t length;
  char32_t code;
  bool shows;
};

Piece pieceAt(std::string_view name, std::size_t index, NameCharacters& characters) {
  const CharacterRead read =
      readCharacter(std::string_view(name.data() + index, name.size() - index), true);
  if (read.kind != CharacterRead::Kind::character) {
    // No UTF-16 name gives such a byte; its value is the most it can be shown as.
    return {1, static_cast<unsigned char>(name[index]), false};
  }
  const char32_t code = read.code;
  if (code < 0x80) return {1, code, code >= 0x20 && code < 0x7F};
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return {read.length, code, !surrogate && characters.printable(code)};
}

// PowerShell takes the typographic quotes for quotes too.
bool isSingleQuote(char32_t c) {
  return c == '\'' || (c >= 0x2018 && c <= 0x201B);
}

bool isDoubleQuote(char32_t c) {
  return c == '"' || (c >= 0x201C && c <= 0x201E);
}

// What a bare argument may not hold: a blank, the start of a variable, an expression, a block, a
// string, a redirection, a pipe, another statement or an array (a comma); a comment or a splat
// only at its start.
bool breaksBareWord(char32_t c, std::size_t index) {
  switch (c) {
    case ' ':
    case '`':
    case '$':
    case '&':
    case '(':
    case ')':
    case '{':
    case '}':
    case ';':
    case ',':
    case '|':
    case '<':
    case '>':
      return true;
    case '#':
    case '@':
      return index == 0;
    default:
      return isSingleQuote(c) || isDoubleQuote(c);
  }
}

// PowerShell takes an en dash, an em dash and a horizontal bar for a dash too.
bool isDash(char32_t c) {
  return c == '-' || (c >= 0x2013 && c <= 0x2015);
}

// PowerShell splits a bare argument that starts with a dash at its first '.' (-dates.txt comes in
// as -dates and .txt), and --% ends its parsing of the line. A dash alone, which names standard
// input, is one argument.
bool startsWithDash(std::string_view name) {
  const CharacterRead first = readCharacter(name, true);
  return first.kind == CharacterRead::Kind::character && isDash(first.code) &&
         first.length < name.size();
}

enum class Quoting { bare, singleQuotes, doubleQuotes };

Quoting quotingOf(std::string_view name, NameCharacters& characters) {
  Quoting quoting = name.empty() || startsWithDash(name) ? Quoting::singleQuotes : Quoting::bare;
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = pieceAt(name, i, characters);
    if (!piece.shows) return Quoting::doubleQuotes;
    if (breaksBareWord(piece.code, i)) quoting = Quoting::singleQuotes;
    i += piece.length;
  }
  return quoting;
}

void writeHex(TextSink& out, char32_t unit) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::array<char, 4> digits{};
  std::size_t count = 0;
  for (int shift = unit > 0xFF ? 12 : 4; shift >= 0; shift -= 4) {
    digits[count++] = kDigits[(unit >> static_cast<unsigned>(shift)) & 0xFU];
  }
  out.printText(std::string_view(digits.data(), count));
}

void writeUnitEscape(TextSink& out, char32_t unit) {
  out.printText("$([char]0x");
  writeHex(out, unit);
  out.printText(")");
}

// A [char] holds one UTF-16 unit: beyond the first plane, a character takes two.
void writeCharacterEscape(TextSink& out, char32_t code) {
  const Utf16Units utf16 = utf16Units(code);
  for (std::size_t i = 0; i < utf16.count; ++i) writeUnitEscape(out, utf16.units[i]);
}

// PowerShell's own escapes where it has one; [char] works in every PowerShell, `e and `u{} only
// in the newer ones.
void writeEscape(TextSink& out, char32_t code) {
  constexpr std::string_view kControls = "\a\b\t\n\v\f\r";
  constexpr std::string_view kLetters = "abtnvfr";
  if (code == 0) {
    out.printText("`0");
    return;
  }
  if (code < 0x80) {
    const std::size_t at = kControls.find(static_cast<char>(code));
    if (at != std::string_view::npos) {
      const std::array<char, 2> text{'`', kLetters[at]};
      out.printText(std::string_view(text.data(), text.size()));
      return;
    }
  }
  writeCharacterEscape(out, code);
}

void writeSingleQuoted(TextSink& out, std::string_view name, NameCharacters& characters) {
  out.printText("'");
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = pieceAt(name, i, characters);
    i += piece.length;
    // A quote is written twice, which PowerShell reads as that quote.
    if (isSingleQuote(piece.code)) {
      out.printText(std::string_view(name.data() + plainFrom, i - plainFrom));
      plainFrom = i - piece.length;
    }
  }
  out.printText(std::string_view(name.data() + plainFrom, name.size() - plainFrom));
  out.printText("'");
}

void writeDoubleQuoted(TextSink& out, std::string_view name, NameCharacters& characters) {
  out.printText("\"");
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = pieceAt(name, i, characters);
    const bool expands = piece.code == '`' || piece.code == '$' || isDoubleQuote(piece.code);
    if (!piece.shows || expands) {
      out.printText(std::string_view(name.data() + plainFrom, i - plainFrom));
      if (piece.shows) {
        out.printText("`");
        out.printText(std::string_view(name.data() + i, piece.length));
      } else {
        writeEscape(out, piece.code);
      }
      plainFrom = i + piece.length;
    }
    i += piece.length;
  }
  out.printText(std::string_view(name.data() + plainFrom, name.size() - plainFrom));
  out.printText("\"");
}

}  // namespace

void writePowerShellName(TextSink& out, std::string_view name, NameCharacters& characters) {
  switch (quotingOf(name, characters)) {
    case Quoting::bare:
      out.printText(name);
      return;
    case Quoting::singleQuotes:
      writeSingleQuoted(out, name, characters);
      return;
    case Quoting::doubleQuotes:
      writeDoubleQuoted(out, name, characters);
      return;
  }
}

}  // namespace tolbrix::frame
