#include "frame/quoted_name.h"

#include <array>
#include <cstddef>

namespace tolbrix::frame {
namespace {

// No setlocale call anywhere, so only ASCII 0x20..0x7E prints; everything else gets an escape.
bool printable(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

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

bool needsQuotes(std::string_view name) {
  if (name.empty()) return true;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!printable(static_cast<unsigned char>(c)) || specialAnywhere(c)) return true;
    // A comment or a home directory only at the start of a word; a brace alone is a shell keyword.
    if (i == 0 && (c == '#' || c == '~')) return true;
    if (name.size() == 1 && (c == '{' || c == '}')) return true;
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

bool fitsDoubleQuotes(std::string_view name) {
  bool singleQuote = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!plainInDoubleQuotes(name[i], i)) return false;
    if (name[i] == '\'') singleQuote = true;
  }
  return singleQuote;
}

// The text after the backslash in $'...': a letter where C has one, else three octal digits.
void writeEscape(report::TextSink& out, unsigned char byte) {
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

void writeSingleQuoted(report::TextSink& out, std::string_view name) {
  // coreutils writes a name with a single quote in two passes and lets the first pass's open
  // $'...' leak into the second when the name ends in an escaped byte: an extra '' before the
  // first plain character, or no $' before a leading escape ('\001'\'''$'\002'). Messages must
  // read exactly as theirs, so we start in that state too.
  bool inEscape = name.find('\'') != std::string_view::npos &&
                  !printable(static_cast<unsigned char>(name.back()));
  out.printText("'");
  std::size_t plainFrom = 0;
  std::size_t i = 0;
  const auto flushPlain = [&] {
    if (i > plainFrom) out.printText(std::string_view(name.data() + plainFrom, i - plainFrom));
  };
  for (; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte == '\'') {
      flushPlain();
      // Closes a quoted run or an escape alike, and leaves a quoted run open.
      out.printText("'\\''");
      inEscape = false;
      plainFrom = i + 1;
    } else if (!printable(byte)) {
      flushPlain();
      if (!inEscape) out.printText("'$'");
      inEscape = true;
      writeEscape(out, byte);
      plainFrom = i + 1;
    } else if (inEscape) {
      out.printText("''");
      inEscape = false;
      plainFrom = i;
    }
  }
  flushPlain();
  // Ends a quoted run or the open $'...' escape.
  out.printText("'");
}

}  // namespace

void writeQuotedName(report::TextSink& out, std::string_view name) {
  if (!needsQuotes(name)) {
    out.printText(name);
  } else if (fitsDoubleQuotes(name)) {
    out.printText("\"");
    out.printText(name);
    out.printText("\"");
  } else {
    writeSingleQuoted(out, name);
  }
}

}  // namespace tolbrix::frame
