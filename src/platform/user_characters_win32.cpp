#include "platform/user_characters_win32.h"

#include <windows.h>

#include <array>

#include "frame/character_reader.h"

namespace tolbrix::platform {

bool UserCharacters::printable(char32_t character) {
  const frame::Utf16Units utf16 = frame::utf16Units(character);
  const std::array<WCHAR, 2> units{utf16.units[0], utf16.units[1]};
  const int count = static_cast<int>(utf16.count);
  std::array<WORD, 2> types{};
  if (::GetStringTypeW(CT_CTYPE1, units.data(), count, types.data()) == 0) return false;
  for (int i = 0; i < count; ++i) {
    const WORD type = types[static_cast<std::size_t>(i)];
    if ((type & C1_DEFINED) == 0 || (type & (C1_CNTRL | C1_SPACE | C1_BLANK)) != 0) return false;
  }
  return true;
}

}  // namespace tolbrix::platform
