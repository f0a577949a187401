#pragma once

#include <string_view>

namespace tolbrix::report {

// Where the report's text goes: single-byte text, and a line end is CR LF everywhere.
class TextSink {
 public:
  TextSink() = default;
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  virtual ~TextSink() = default;

  virtual void printText(std::string_view text) = 0;

  void printLine(std::string_view text) {
    printText(text);
    printText(kLineEnd);
  }

  static constexpr std::string_view kLineEnd = "\r\n";
};

}  // namespace tolbrix::report
