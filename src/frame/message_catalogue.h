#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolbrix::frame {

// Message numbers: a run-time error n is 0x1000 + n; the rest have numbers of their own, and the
// class of a number decides the shape of the fatal report.
namespace message {
inline constexpr std::uint16_t kRunTimeErrorBase = 0x1000;
inline constexpr std::uint16_t kHitAnyKey = 0x8007;
inline constexpr std::uint16_t kIn = 0x8008;
inline constexpr std::uint16_t kModule = 0x800B;
inline constexpr std::uint16_t kAtAddress = 0x800C;
inline constexpr std::uint16_t kStringSpaceCorrupt = 0x9000;
inline constexpr std::uint16_t kOutOfStackSpace = 0x9007;
inline constexpr std::uint16_t kRequiresDos = 0x9800;
inline constexpr std::uint16_t kStartOutOfMemory = 0x9802;
inline constexpr std::uint16_t kMemoryArenaError = 0x9803;
inline constexpr std::uint16_t kFarHeapCorrupt = 0x9804;
// From here on, start-up failures: the text alone, no module part, no line end.
inline constexpr std::uint16_t kFirstStartUpFailure = 0x9800;
// Below this, run-time errors and fatal conditions: the report carries the module part.
inline constexpr std::uint16_t kFirstWithoutModule = 0x9400;
}  // namespace message

struct CatalogueEntry {
  std::uint16_t number;
  std::string_view text;
};

inline constexpr std::array<CatalogueEntry, 14> MessageCatalogue{{
    {message::kRunTimeErrorBase + 5, "Illegal function call"},
    {message::kRunTimeErrorBase + 6, "Overflow"},
    {message::kRunTimeErrorBase + 7, "Out of memory"},
    {message::kRunTimeErrorBase + 13, "Type mismatch"},
    {message::kHitAnyKey, "Hit any key to return to system"},
    {message::kIn, " in "},
    {message::kModule, "module "},
    {message::kAtAddress, " at address "},
    {message::kStringSpaceCorrupt, "String space corrupt"},
    {message::kOutOfStackSpace, "Out of stack space"},
    {message::kRequiresDos, "Requires DOS 2.10 or later"},
    {message::kStartOutOfMemory, "Out of memory"},
    {message::kMemoryArenaError, "DOS memory-arena error"},
    {message::kFarHeapCorrupt, "Far heap corrupt"},
}};

std::optional<std::string_view> messageText(std::uint16_t number);

}  // namespace tolbrix::frame
