#include "platform/user_characters_posix.h"

#include <langinfo.h>
#include <wctype.h>

#include <cstring>

namespace tolbrix::platform {

UserCharacters::~UserCharacters() {
  if (locale_ != nullptr) ::freelocale(locale_);
}

UserCharacters::Form UserCharacters::form() {
  if (!read_) {
    read_ = true;
    // A locale object of its own rather than setlocale: nothing else in the run changes with it.
    // A locale that is not installed gives none, and names are then shown as in the C locale,
    // as coreutils shows them when its setlocale fails.
    locale_ = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale_ != nullptr && std::strcmp(::nl_langinfo_l(CODESET, locale_), "UTF-8") != 0) {
      ::freelocale(locale_);
      locale_ = nullptr;
    }
  }
  return locale_ != nullptr ? Form::shellUtf8 : Form::shellBytes;
}

bool UserCharacters::printable(char32_t character) {
  return locale_ != nullptr && ::iswprint_l(static_cast<wint_t>(character), locale_) != 0;
}

}  // namespace tolbrix::platform
