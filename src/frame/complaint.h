#pragma once

#include <initializer_list>
#include <string_view>

#include "frame/exit_code.h"
#include "frame/name_characters.h"
#include "frame/output.h"

namespace tolbrix::frame {

// A file as a message names it: its name, and what the user's system makes of its characters.
struct NamedFile {
  std::string_view name;
  NameCharacters& characters;
};

// The one way the program speaks about the run itself: "tolbrix: ", then the parts, as one line
// on `errors`, which is then closed. Returns `code`.
ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts);

// The same about `file`: its name quoted as the user pastes it back (see writeQuotedName) and
// ": " before the parts.
ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts,
                  const NamedFile& file);

// The same line about `file` for a run that goes on: `errors` is flushed, not closed.
void notify(Output& errors, std::initializer_list<std::string_view> parts, const NamedFile& file);

// The end of a run whose output closed with `error` (an errno, or 0): success, or the write error
// said and 255.
ExitCode endAfterWrites(int error, Output& errors);

}  // namespace tolbrix::frame
