#pragma once

#include "frame/name_characters.h"

namespace tolbrix::platform {

// Windows names, which reach the frame as WTF-8, shown for PowerShell; a character shows as itself
// when it neither hides nor reorders text (frame/hidden_characters.h) and, in the first plane,
// Windows has it defined as neither a control nor a blank (GetStringTypeW), so that a format
// character, an unassigned one or a no-break space is written as an escape instead.
class UserCharacters final : public frame::NameCharacters {
 public:
  Form form() override { return Form::powerShell; }
  bool printable(char32_t character) override;
};

}  // namespace tolbrix::platform
