#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The first bytes of an input line looked at all at once, as one vector of the compiler's (SSE2 on
// x86-64, scalar code where there is none), for where its text ends. Lines that are no plain date
// end anywhere, and a loop that left at the end would mispredict its exit on nearly every one of
// them. Little-endian machines only: on them the first byte of a word is its lowest.
namespace tolbrix::frame {

inline constexpr std::size_t kLineWindow = 16;
inline constexpr bool kLineWindowWorks = std::endian::native == std::endian::little;

namespace detail {

using WindowBytes = char __attribute__((vector_size(kLineWindow)));

inline WindowBytes windowAt(const char* at) {
  WindowBytes bytes;
  std::memcpy(&bytes, at, kLineWindow);
  return bytes;
}

}  // namespace detail

// Where the first CR, NUL or LF, each of which ends a line's text, is among the kLineWindow bytes
// at `at`; kLineWindow when none is.
inline std::size_t textEnd(const char* at) {
  const detail::WindowBytes bytes = detail::windowAt(at);
  const detail::WindowBytes ends = (bytes == '\0') | (bytes == '\n') | (bytes == '\r');
  std::array<std::uint64_t, 2> words{};
  std::memcpy(words.data(), &ends, kLineWindow);
  const auto firstByte = [](std::uint64_t marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  };
  return words[0] != 0 ? firstByte(words[0]) : sizeof(std::uint64_t) + firstByte(words[1]);
}

}  // namespace tolbrix::frame
