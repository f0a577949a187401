#include "report/text_steps.h"

namespace tolbrix::report {
namespace {

bool isAtLeast(std::int16_t value, std::int16_t least, Fault& fault,
               const std::source_location& where) {
  if (value >= least) return true;
  fault.raise(RunTimeErrorNumber::illegalFunctionCall, where);
  return false;
}

}  // namespace

std::int16_t findFrom(std::int16_t start, std::string_view text, char ch, Fault& fault,
                      std::source_location where) {
  if (!isAtLeast(start, 1, fault, where)) return 0;
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return 0;
  const std::size_t found = text.find(ch, first);
  return found == std::string_view::npos ? std::int16_t{0} : static_cast<std::int16_t>(found + 1);
}

std::string_view midText(std::string_view text, std::int16_t start, std::int16_t count,
                         Fault& fault, std::source_location where) {
  if (!isAtLeast(start, 1, fault, where) || !isAtLeast(count, 0, fault, where)) return {};
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return {};
  return text.substr(first, static_cast<std::size_t>(count));
}

std::string_view rightText(std::string_view text, std::int16_t count, Fault& fault,
                           std::source_location where) {
  if (!isAtLeast(count, 0, fault, where)) return {};
  const auto kept = static_cast<std::size_t>(count);
  return kept >= text.size() ? text : text.substr(text.size() - kept);
}

}  // namespace tolbrix::report
