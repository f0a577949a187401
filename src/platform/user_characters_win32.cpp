#include "platform/user_characters_win32.h"

#include <windows.h>

#include "frame/hidden_characters.h"

namespace tolbrix::platform {

bool UserCharacters::printable(char32_t character) {
  if (frame::hiddenInName(character)) return false;
  // GetStringTypeW types each UTF-16 unit alone, and calls either half of a surrogate pair
  // defined: beyond the first plane it can tell nothing, and the table alone decides.
  if (character > 0xFFFF) return true;
  WORD type = 0;
  const auto unit = static_cast<WCHAR>(character);
  if (::GetStringTypeW(CT_CTYPE1, &unit, 1, &type) == 0) return false;
  return (type & C1_DEFINED) != 0 && (type & (C1_CNTRL | C1_SPACE | C1_BLANK)) == 0;
}

}  // namespace tolbrix::platform
