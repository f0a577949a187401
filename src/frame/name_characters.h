#pragma once

namespace tolbrix::frame {

// What the user's system makes of the characters of a file name, for a message that names one.
// Finding out may cost a look at the locale, so the frame asks only when a message names a file,
// never on the way to a date's answer.
class NameCharacters {
 public:
  // How a name is shown. `shellBytes`: for a POSIX shell, every byte outside printable ASCII
  // escaped (the C locale). `shellUtf8`: the same, but the printable characters of valid UTF-8
  // as they are (a UTF-8 locale). `powerShell`: for PowerShell, the name read as WTF-8, which is
  // how Windows hands over its UTF-16 names.
  enum class Form { shellBytes, shellUtf8, powerShell };

  NameCharacters() = default;
  NameCharacters(const NameCharacters&) = delete;
  NameCharacters& operator=(const NameCharacters&) = delete;
  virtual ~NameCharacters() = default;

  virtual Form form() = 0;
  // Whether `character`, beyond ASCII, shows as itself. Asked only in the forms that read
  // characters rather than bytes.
  virtual bool printable(char32_t character) = 0;
};

}  // namespace tolbrix::frame
