/*
 * Turns a message number into its wording by searching one fixed table from the front.
 */
#include "frame/message_catalogue.h"

namespace tolbrix::frame {

// The blanks inside the pieces join them, as in "Overflow in module". "Out of memory" stands under
// two numbers, since the number decides the report's shape.
const std::array<CatalogueEntry, 14> MessageCatalogue{{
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

std::string_view messageText(MessageNumber number) {
  for (const CatalogueEntry& entry : MessageCatalogue) {
    // The view points at a string literal, so it stays valid for the whole run.
    if (entry.number == number) return entry.text;
  }
  // Reached for `none`, say, but not for `firstStartUpFailure`, which shares 0x9800 with
  // `requiresDos`.
  return {};
}

}  // namespace tolbrix::frame
