#pragma once

#include <locale.h>
#include <wctype.h>

#include "frame/name_characters.h"

namespace tolbrix::platform {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as coreutils follows it: a
// UTF-8 locale shows a name's printable characters as they are (iswprint, less the characters
// that hide or reorder text), every other locale as the C locale does. The locale is read at the
// first question, which only a message naming a file asks, and the program's own locale stays "C".
class UserCharacters final : public frame::NameCharacters {
 public:
  UserCharacters() = default;
  ~UserCharacters() override;
  UserCharacters(const UserCharacters&) = delete;
  UserCharacters& operator=(const UserCharacters&) = delete;

  Form form() override;
  bool printable(char32_t character) override;

 private:
  bool read_ = false;
  locale_t locale_ = nullptr;  // the user's, when it is a UTF-8 one
  decltype(&::freelocale) free_ = nullptr;
  decltype(&::iswprint_l) printable_ = nullptr;
};

}  // namespace tolbrix::platform
