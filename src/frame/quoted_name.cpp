#include "frame/quoted_name.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "frame/character_reader.h"
#include "frame/powershell_name.h"

namespace tolbrix::frame {
namespace {

// What the shell form writes whole: one character that shows as itself, or bytes to escape.
struct Piece {
  std::size_t length;
  bool printable;
};

// The name cut into pieces: bytes in the C locale, where only ASCII 0x20..0x7E prints, or UTF-8
// characters in a UTF-8 locale, where a byte that starts none is a piece of its own.
class ShellPieces {
 public:
  ShellPieces(std::string_view name, NameCharacters* utf8) : name_(name), utf8_(utf8) {}

  [[nodiscard]] Piece at(std::size_t index) const {
    const auto byte = static_cast<unsigned char>(name_[index]);
    if (byte < 0x80 || utf8_ == nullptr) return {1, byte >= 0x20 && byte < 0x7F};
    const CharacterRead read =
        readCharacter(std::string_view(name_.data() + index, name_.size() - index), false);
    if (read.kind != CharacterRead::Kind::character) return {1, false};
    return {read.length, utf8_->printable(read.code)};
  }

 private:
  std::string_view name_;
  NameCharacters* utf8_;
};

// The characters a shell would act on anywhere in a word, plus ':' so that a name cannot be
// mistaken for the "NAME: reason" split of the message itself.
bool specialAnywhere(char c) {
  switch (c) {
    case ' ':
    case '!':
    case '"':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case '^':
    case '`':
    case '|':
      return true;
    default:
      return false;
  }
}

// bash makes other words of {a,b} and {a..c} (two, three) and of {,} (none): a '{', then a ','
// or "..", then a '}'. A few such names bash leaves alone ({a..}); quoting them costs nothing.
bool mayExpandBraces(std::string_view name) {
  const std::size_t open = name.find('{');
  if (open == std::string_view::npos) return false;
  const std::size_t separator = std::min(name.find(',', open), name.find("..", open));
  return separator != std::string_view::npos &&
         name.find('}', separator + 1) != std::string_view::npos;
}

bool needsQuotes(std::string_view name, const ShellPieces& pieces) {
  if (name.empty() || mayExpandBraces(name)) return true;
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = pieces.at(i);
    if (!piece.printable) return true;
    const char c = name[i];
    if (piece.length == 1) {
      if (specialAnywhere(c)) return true;
      // A comment or a home directory only at the start of a word; a brace alone is a keyword.
      if (i == 0 && (c == '#' || c == '~')) return true;
      if (name.size() == 1 && (c == '{' || c == '}')) return true;
    }
    i += piece.length;
  }
  return false;
}

// Whether `c` at `index` reads the same inside double quotes, for a name with a single quote in
// it. coreutils counts only these, so '!', '#' past the start or '{' send it to single quotes.
bool plainInDoubleQuotes(char c, std::size_t index) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case ' ':
    case '%':
    case '\'':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '@':
    case ']':
    case '_':
      return true;
    case '#':
    case '~':
      return index == 0;
    default:
      return false;
  }
}

// A printable character beyond ASCII reads the same inside double quotes too.
bool fitsDoubleQuotes(std::string_view name, const ShellPieces& pieces) {
  bool singleQuote = false;
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = pieces.at(i);
    if (piece.length == 1 && !plainInDoubleQuotes(name[i], i)) return false;
    if (!piece.printable) return false;
    if (name[i] == '\'') singleQuote = true;
    i += piece.length;
  }
  return singleQuote;
}

bool endsEscaped(std::string_view name, const ShellPieces& pieces) {
  bool escaped = false;
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = pieces.at(i);
    escaped = !piece.printable;
    i += piece.length;
  }
  return escaped;
}

// The text after the backslash in $'...': a letter where C has one, else three octal digits.
void writeEscape(TextSink& out, unsigned char byte) {
  char letter = 0;
  switch (byte) {
    case '\0':
      letter = '0';
      break;
    case '\a':
      letter = 'a';
      break;
    case '\b':
      letter = 'b';
      break;
    case '\f':
      letter = 'f';
      break;
    case '\n':
      letter = 'n';
      break;
    case '\r':
      letter = 'r';
      break;
    case '\t':
      letter = 't';
      break;
    case '\v':
      letter = 'v';
      break;
    default:
      break;
  }
  if (letter != 0) {
    const std::array<char, 2> text{'\\', letter};
    out.printText(std::string_view(text.data(), text.size()));
    return;
  }
  const std::array<char, 4> text{'\\', static_cast<char>('0' + (byte >> 6U)),
                                 static_cast<char>('0' + ((byte >> 3U) & 7U)),
                                 static_cast<char>('0' + (byte & 7U))};
  out.printText(std::string_view(text.data(), text.size()));
}

void writeSingleQuoted(TextSink& out, std::string_view name, const ShellPieces& pieces) {
  // coreutils writes a name with a single quote in two passes and lets the first pass's open
  // $'...' leak into the second when the name ends in an escaped byte. Where that only adds a
  // '' before a first plain character, messages read exactly as theirs; where it would drop the
  // $ before a first escape ('\001'\'''$'\002', which bash reads as a backslash and digits), the
  // $'...' is opened as it should be.
  const bool leaked = name.find('\'') != std::string_view::npos && endsEscaped(name, pieces);
  out.printText("'");
  bool inEscape = false;
  std::size_t plainFrom = 0;
  std::size_t i = 0;
  const auto flushPlain = [&] {
    if (i > plainFrom) out.printText(std::string_view(name.data() + plainFrom, i - plainFrom));
  };
  while (i < name.size()) {
    const Piece piece = pieces.at(i);
    if (name[i] == '\'') {
      flushPlain();
      // Closes a quoted run or an escape alike, and leaves a quoted run open.
      out.printText("'\\''");
      inEscape = false;
      plainFrom = i + 1;
    } else if (!piece.printable) {
      flushPlain();
      if (!inEscape) out.printText("'$'");
      inEscape = true;
      for (std::size_t b = 0; b < piece.length; ++b) {
        writeEscape(out, static_cast<unsigned char>(name[i + b]));
      }
      plainFrom = i + piece.length;
    } else if (inEscape || (i == 0 && leaked)) {
      out.printText("''");
      inEscape = false;
      plainFrom = i;
    }
    i += piece.length;
  }
  flushPlain();
  // Ends a quoted run or the open $'...' escape.
  out.printText("'");
}

}  // namespace

void writeShellQuotedName(TextSink& out, std::string_view name, NameCharacters* utf8) {
  const ShellPieces pieces(name, utf8);
  if (!needsQuotes(name, pieces)) {
    out.printText(name);
  } else if (fitsDoubleQuotes(name, pieces)) {
    out.printText("\"");
    out.printText(name);
    out.printText("\"");
  } else {
    writeSingleQuoted(out, name, pieces);
  }
}

void writeQuotedName(TextSink& out, std::string_view name, NameCharacters& characters) {
  switch (characters.form()) {
    case NameCharacters::Form::shellBytes:
      writeShellQuotedName(out, name, nullptr);
      return;
    case NameCharacters::Form::shellUtf8:
      writeShellQuotedName(out, name, &characters);
      return;
    case NameCharacters::Form::powerShell:
      writePowerShellName(out, name, characters);
      return;
  }
}

}  // namespace tolbrix::frame
