#include "frame/fatal_report.h"

#include <array>
#include <cstdint>

namespace tolbrix::frame {
namespace {

void printHex(report::Console& console, std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::array<char, 4> digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    digits[digits.size() - 1 - i] = kDigits[(std::size_t{value} >> (4 * i)) & 0xFU];
  }
  console.printText(std::string_view(digits.data(), digits.size()));
}

}  // namespace

void writeReportLine(report::Console& console, MessageNumber number, report::CallSite site) {
  console.printText(messageText(number));
  if (!carriesModulePart(number)) return;
  console.printText(messageText(MessageNumber::in));
  console.printText(messageText(MessageNumber::module));
  console.printText(moduleName);
  console.printText(messageText(MessageNumber::atAddress));
  printHex(console, site.segment);
  console.printText(":");
  printHex(console, site.offset);
}

void writeFatalReport(report::Console& console, MessageNumber number, report::CallSite site) {
  console.printLine("");
  writeReportLine(console, number, site);
  if (!isStartUpFailure(number)) console.printLine("");
}

}  // namespace tolbrix::frame
