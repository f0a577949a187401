#include "platform/user_characters_win32.h"

#include <windows.h>

#include <array>

namespace tolbrix::platform {

bool UserCharacters::printable(char32_t character) {
  std::array<WCHAR, 2> units{};
  int count = 1;
  if (character > 0xFFFF) {
    const char32_t offset = character - 0x10000;
    units[0] = static_cast<WCHAR>(0xD800 + (offset >> 10U));
    units[1] = static_cast<WCHAR>(0xDC00 + (offset & 0x3FFU));
    count = 2;
  } else {
    units[0] = static_cast<WCHAR>(character);
  }
  std::array<WORD, 2> types{};
  if (::GetStringTypeW(CT_CTYPE1, units.data(), count, types.data()) == 0) return false;
  for (int i = 0; i < count; ++i) {
    const WORD type = types[static_cast<std::size_t>(i)];
    if ((type & C1_DEFINED) == 0 || (type & (C1_CNTRL | C1_SPACE | C1_BLANK)) != 0) return false;
  }
  return true;
}

}  // namespace tolbrix::platform
