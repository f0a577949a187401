#pragma once

#include "frame/name_characters.h"

namespace tolbrix::platform {

// A page has no locale of the user's: names are shown as the C locale shows them.
class UserCharacters final : public frame::NameCharacters {
 public:
  Form form() override { return Form::shellBytes; }
  bool printable(char32_t /*character*/) override { return false; }
};

}  // namespace tolbrix::platform
