#pragma once

#include <string_view>

#include "frame/name_characters.h"
#include "frame/output.h"

namespace tolbrix::frame {

// Writes `name` to `out` as the user can paste it back: in the form `characters` gives, which is
// asked only here. The result is one line with no control character in it. Allocates nothing.
void writeQuotedName(TextSink& out, std::string_view name, NameCharacters& characters);

// The POSIX shell's forms, as coreutils quotes a file name in a message: bare when it needs no
// quoting, else in single quotes with '\'' for a single quote and $'\n', $'\033' ... for a byte
// that does not show, or in double quotes ("it's") when single quotes are its only trouble. With
// `utf8` (a UTF-8 locale), the characters of valid UTF-8 that it calls printable stand as they
// are; without it (the C locale), only printable ASCII does. Unlike coreutils 9.1, whatever the
// name, the text reads back in bash as the very bytes of the name.
void writeShellQuotedName(TextSink& out, std::string_view name, NameCharacters* utf8);

}  // namespace tolbrix::frame
