/*
 * Formats a fatal report as text on a sink: the message first, then, for numbers that carry it,
 * the module and the address as two hexadecimal groups.
 */
#include "frame/fatal_report.h"

#include <array>
#include <cstdint>

namespace tolbrix::frame {
namespace {

void printHex(TextSink& output, std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::array<char, 4> digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Fills from the right, lowest four bits first: for 0x002A, A goes to index 3 and 2 to index
    // 2, then zeros pad the front.
    digits[digits.size() - 1 - i] = kDigits[(std::size_t{value} >> (4 * i)) & 0xFU];
  }
  output.printText(std::string_view(digits.data(), digits.size()));
}

}  // namespace

void writeReportLine(TextSink& output, MessageNumber number, report::CallSite site) {
  output.printText(messageText(number));
  if (!carriesModulePart(number)) return;
  output.printText(messageText(MessageNumber::in));
  output.printText(messageText(MessageNumber::module));
  output.printText(moduleName);
  output.printText(messageText(MessageNumber::atAddress));
  printHex(output, site.segment);
  output.printText(":");
  printHex(output, site.offset);
}

void writeFatalReport(TextSink& output, MessageNumber number, report::CallSite site) {
  output.printLine("");
  writeReportLine(output, number, site);
  if (!isStartUpFailure(number)) output.printLine("");
}

}  // namespace tolbrix::frame
