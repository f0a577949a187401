#pragma once

#include <span>
#include <string>

namespace tolbrix::platform {

// The command line after the program's name as one text: the arguments joined with single
// blanks, leading blanks dropped, cut at the first CR or NUL, a-z made upper case, every other
// byte kept. At most 126 characters, as much as a command line can hand over.
std::string commandTail(std::span<const char* const> arguments);

}  // namespace tolbrix::platform
