#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "report/fault.h"

namespace tolbrix::frame {

// The number of a text the frame can show. A run-time error n is 0x1000 + n (messageOf); the
// class of a number decides the shape of the fatal report.
enum class MessageNumber : std::uint16_t {
  none = 0,
  hitAnyKey = 0x8007,
  in = 0x8008,
  module = 0x800B,
  atAddress = 0x800C,
  stringSpaceCorrupt = 0x9000,  // fatal conditions from here
  outOfStackSpace = 0x9007,
  firstWithoutModulePart = 0x9400,  // the first a report shows without module and address
  firstStartUpFailure = 0x9800,     // start-up failures from here
  requiresDos = 0x9800,
  startOutOfMemory = 0x9802,
  memoryArenaError = 0x9803,
  farHeapCorrupt = 0x9804,
};

constexpr MessageNumber messageOf(report::RunTimeError error) {
  return static_cast<MessageNumber>(0x1000 + static_cast<std::uint16_t>(error));
}

// A start-up failure shows its text alone: no module part, not even a line end.
constexpr bool isStartUpFailure(MessageNumber number) {
  return number >= MessageNumber::firstStartUpFailure;
}
// Run-time errors and fatal conditions: the report carries the module part and the address.
constexpr bool carriesModulePart(MessageNumber number) {
  return number < MessageNumber::firstWithoutModulePart;
}

struct CatalogueEntry {
  MessageNumber number;
  std::string_view text;
};

inline constexpr std::array<CatalogueEntry, 14> MessageCatalogue{{
    {messageOf(report::RunTimeError::illegalFunctionCall), "Illegal function call"},
    {messageOf(report::RunTimeError::overflow), "Overflow"},
    {messageOf(report::RunTimeError::outOfMemory), "Out of memory"},
    {messageOf(report::RunTimeError::typeMismatch), "Type mismatch"},
    {MessageNumber::hitAnyKey, "Hit any key to return to system"},
    {MessageNumber::in, " in "},
    {MessageNumber::module, "module "},
    {MessageNumber::atAddress, " at address "},
    {MessageNumber::stringSpaceCorrupt, "String space corrupt"},
    {MessageNumber::outOfStackSpace, "Out of stack space"},
    {MessageNumber::requiresDos, "Requires DOS 2.10 or later"},
    {MessageNumber::startOutOfMemory, "Out of memory"},
    {MessageNumber::memoryArenaError, "DOS memory-arena error"},
    {MessageNumber::farHeapCorrupt, "Far heap corrupt"},
}};

// The text of `number`; empty for a number the catalogue does not hold.
constexpr std::string_view messageText(MessageNumber number) {
  for (const CatalogueEntry& entry : MessageCatalogue) {
    if (entry.number == number) return entry.text;
  }
  return {};
}

}  // namespace tolbrix::frame
