#include "frame/fatal_report.h"

#include <array>

#include "frame/message_catalogue.h"

namespace tolbrix::frame {
namespace {

std::array<char, 4> hexDigits(std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::array<char, 4> digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    digits.at(digits.size() - 1 - i) = kDigits.at((std::size_t{value} >> (4 * i)) & 0xFU);
  }
  return digits;
}

void printHex(platform::Console& console, std::uint16_t value) {
  const std::array<char, 4> digits = hexDigits(value);
  console.printText(std::string_view(digits.data(), digits.size()));
}

std::string_view textOf(std::uint16_t number) {
  return messageText(number).value_or("");
}

}  // namespace

void writeFatalReport(platform::Console& console, std::uint16_t number, CallSite site) {
  console.printLine("");
  console.printText(textOf(number));
  if (number >= message::kFirstStartUpFailure) return;
  if (number < message::kFirstWithoutModule) {
    console.printText(textOf(message::kIn));
    console.printText(textOf(message::kModule));
    console.printText(moduleName);
    console.printText(textOf(message::kAtAddress));
    printHex(console, site.segment);
    console.printText(":");
    printHex(console, site.offset);
  }
  console.printLine("");
}

}  // namespace tolbrix::frame
