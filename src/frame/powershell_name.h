#pragma once

#include <string_view>

#include "frame/name_characters.h"
#include "frame/output.h"

namespace tolbrix::frame {

// Writes `name`, read as WTF-8, as a Windows user pastes it back into PowerShell: a path as it is
// written, backslashes plain, when nothing in it means anything to PowerShell; in single quotes,
// each single quote doubled, when it holds a blank or PowerShell's own characters or starts with
// a dash; in double
// quotes when a character would not show (`n, `t, $([char]0x1B) ..., with ` before ` $ and "),
// so that the line stays one line and reads back as the very UTF-16 of the name. Allocates
// nothing.
void writePowerShellName(TextSink& out, std::string_view name, NameCharacters& characters);

}  // namespace tolbrix::frame
