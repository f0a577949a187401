#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "frame/exit_code.h"
#include "frame/output.h"

namespace tolbrix::frame {

// The one way the program speaks about the run itself: "tolbrix: ", then `file` quoted as
// coreutils quotes a file name and ": " when there is one, then the parts, as one line on
// `errors`, which is then closed. Returns `code`.
ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts,
                  std::optional<std::string_view> file = std::nullopt);

// The same line for a run that goes on: `errors` is flushed, not closed.
void notify(Output& errors, std::initializer_list<std::string_view> parts,
            std::optional<std::string_view> file = std::nullopt);

// The end of a run whose output closed with `error` (an errno, or 0): success, or the write error
// said and 255.
ExitCode endAfterWrites(int error, Output& errors);

}  // namespace tolbrix::frame
