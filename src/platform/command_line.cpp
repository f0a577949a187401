/*
 * Turns program arguments into one command tail: joined with spaces, stripped of leading ones, cut
 * short and put in ASCII capitals.
 */
#include "platform/command_line.h"

#include <string_view>

namespace tolbrix::platform {
namespace {

constexpr std::size_t kMaxTail = 126;

std::string joined(std::span<const char* const> arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i != 0) line.push_back(' ');
    line.append(arguments[i]);
  }
  return line;
}

}  // namespace

std::string commandTail(std::span<const char* const> arguments) {
  const std::string line = joined(arguments);
  std::string_view rest = line;
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  // The limit counts from the first non-space; a carriage return before it ends the tail sooner,
  // so {" a", "b\rc"} gives "A B".
  rest = rest.substr(0, std::min(rest.find_first_of(std::string_view("\r\0", 2)), kMaxTail));

  std::string tail(rest);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

}  // namespace tolbrix::platform
