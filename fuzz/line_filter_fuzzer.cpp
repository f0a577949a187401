// libFuzzer target for the line filter: arbitrary bytes as the input file, handed over in blocks
// of a size the input chooses, counted by the calendar it chooses. Every line must get exactly one
// record, ended as the line was, and each record must be what the single run writes for that
// line, without its empty lines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/answer_text.h"
#include "frame/line_filter.h"
#include "frame/output.h"
#include "report/command_tail.h"
#include "report/date_report.h"
#include "testing/printable.h"

namespace {

using tolbrix::frame::ExitCode;

[[noreturn]] void broken(const char* what, std::string_view line) {
  std::fprintf(stderr, "invariant broken: %s\nline (%zu bytes): %s\n", what, line.size(),
               tolbrix::testing::quoted(line).c_str());
  std::abort();
}

class BlockInput final : public tolbrix::frame::ByteInput {
 public:
  BlockInput(std::string_view bytes, std::size_t block) : bytes_(bytes), block_(block) {}
  long read(std::span<char> buffer, int& /*error*/) override {
    const std::size_t count = std::min({block_, buffer.size(), bytes_.size()});
    std::memcpy(buffer.data(), bytes_.data(), count);
    bytes_.remove_prefix(count);
    return static_cast<long>(count);
  }
  [[nodiscard]] bool mayWait() const override { return block_ % 2 == 0; }
  [[nodiscard]] tolbrix::frame::OwnOutput readsOwnOutput() const override {
    return tolbrix::frame::OwnOutput::no;
  }

 private:
  std::string_view bytes_;
  std::size_t block_;
};

class CapturedOutput final : public tolbrix::frame::Output {
 public:
  void printText(std::string_view text) override { bytes.append(text); }
  void flush() override {}
  int close() override { return 0; }
  [[nodiscard]] int failure() const override { return 0; }
  std::string bytes;
};

// The input never fails, so no message names it.
class CLocale final : public tolbrix::frame::NameCharacters {
 public:
  Form form() override { return Form::shellBytes; }
  bool printable(char32_t /*character*/) override { return false; }
};

// The single run's answer to `line` as its one argument, its line ends and empty lines taken out.
std::string singleRunRecord(std::string_view line, tolbrix::report::LeapRule rule) {
  tolbrix::report::CommandTail command;
  command.append(line);
  const tolbrix::report::DateAnswer answer =
      tolbrix::report::runDateReport(command.dateArgument(), rule);
  CapturedOutput record;
  tolbrix::frame::renderAnswer(answer, record);
  return record.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 64;
  const auto rule = (data[0] & 0x80U) != 0 ? tolbrix::report::LeapRule::gregorian
                                           : tolbrix::report::LeapRule::own;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  BlockInput input(bytes, block);
  CapturedOutput out;
  CapturedOutput errors;
  CLocale names{};
  const ExitCode code = tolbrix::frame::runLineFilter(input, {"fuzz", names}, rule, out, errors);
  if (code != ExitCode::success || !errors.bytes.empty()) broken("the filter failed", bytes);

  std::string_view records = out.bytes;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    const bool crlf = end != std::string_view::npos && !line.empty() && line.back() == '\r';
    const std::string expected = singleRunRecord(line, rule) + (crlf ? "\r\n" : "\n");
    if (!records.starts_with(expected)) broken("the record differs from the single run", line);
    records.remove_prefix(expected.size());
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  if (!records.empty()) broken("more records than lines", bytes);
  return 0;
}
