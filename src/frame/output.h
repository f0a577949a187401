#pragma once

#include <string_view>

namespace tolbrix::frame {

// Where text goes: single-byte text, and a line end is CR LF everywhere.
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

// A standard stream as the frame needs it: the program's text, handed over when the run is about
// to wait, and closed at the end so that a failed write is never taken for success.
class Output : public TextSink {
 public:
  // Prints a large text, such as the line filter's block of answers: a stream that holds text
  // back hands it over as it is, after what it holds, where copying it first would only cost
  // time.
  virtual void printBlock(std::string_view text) { printText(text); }
  // Hands over whatever is held back, so that it shows before the run waits.
  virtual void flush() = 0;
  // Hands over the rest and closes the stream; the errno of the first failure, or 0.
  virtual int close() = 0;
  // The errno of the first write that failed, or 0.
  [[nodiscard]] virtual int failure() const = 0;
};

}  // namespace tolbrix::frame
