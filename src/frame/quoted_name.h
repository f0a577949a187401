#pragma once

#include <string_view>

#include "report/text_sink.h"

namespace tolbrix::frame {

// Writes `name` to `out` as coreutils quotes a file name in a message, in the C locale: bare when
// it needs no quoting, else in single quotes with '\'' for a single quote and $'\n', $'\033' ...
// for a control byte or a byte of 0x80 and above, or in double quotes ("it's") when single quotes
// are its only trouble. The result is one line with no control byte in it. Allocates nothing.
void writeQuotedName(report::TextSink& out, std::string_view name);

}  // namespace tolbrix::frame
