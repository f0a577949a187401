#pragma once

#include <string_view>

namespace tolbrix::report {

// Where the report's text goes: single-byte text, and a line end is CR LF everywhere.
class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console() = default;

  virtual void printText(std::string_view text) = 0;

  void printLine(std::string_view text) {
    printText(text);
    printText(kLineEnd);
  }

  static constexpr std::string_view kLineEnd = "\r\n";
};

}  // namespace tolbrix::report
