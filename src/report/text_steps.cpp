#include "report/text_steps.h"

#include "report/run_time_error.h"

namespace tolbrix::report {
namespace {

void requireAtLeast(std::int16_t value, std::int16_t least, const std::source_location& where) {
  if (value < least) raise(RunTimeErrorNumber::illegalFunctionCall, where);
}

}  // namespace

std::int16_t findFrom(std::int16_t start, std::string_view text, char ch,
                      std::source_location where) {
  requireAtLeast(start, 1, where);
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return 0;
  const std::size_t found = text.find(ch, first);
  return found == std::string_view::npos ? std::int16_t{0} : static_cast<std::int16_t>(found + 1);
}

std::string_view midText(std::string_view text, std::int16_t start, std::int16_t count,
                         std::source_location where) {
  requireAtLeast(start, 1, where);
  requireAtLeast(count, 0, where);
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return {};
  return text.substr(first, static_cast<std::size_t>(count));
}

std::string_view rightText(std::string_view text, std::int16_t count, std::source_location where) {
  requireAtLeast(count, 0, where);
  const auto kept = static_cast<std::size_t>(count);
  return kept >= text.size() ? text : text.substr(text.size() - kept);
}

}  // namespace tolbrix::report
