#pragma once

#include <string_view>

namespace tolbrix::platform {

// Standard output as the program sees it: single-byte text, a line end is CR LF everywhere.
class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console() = default;

  virtual void printText(std::string_view text) = 0;
  // Hands over whatever is held back, so that it shows before the run waits.
  virtual void flush() = 0;
  // The errno of the first write that failed, or 0.
  [[nodiscard]] virtual int failure() const = 0;

  void printLine(std::string_view text) {
    printText(text);
    printText(kLineEnd);
  }

  static constexpr std::string_view kLineEnd = "\r\n";
};

}  // namespace tolbrix::platform
