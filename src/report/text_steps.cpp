/*
 * Searches and slices text by positions counted from 1; the slices are views into the caller's
 * text and must not outlive it. One shared check tests the numbers first: a bad one raises the
 * fault, and the step returns 0 or an empty view.
 */
#include "report/text_steps.h"

namespace tolbrix::report {
namespace {

bool isAtLeast(std::int16_t value, std::int16_t least, CallSite site, Fault& fault) {
  if (value >= least) return true;
  fault.raise(RunTimeError::illegalFunctionCall, site);
  return false;
}

}  // namespace

std::int16_t findFrom(std::int16_t start, std::string_view text, char ch, CallSite site,
                      Fault& fault) {
  if (!isAtLeast(start, 1, site, fault)) return 0;
  // A date argument is a few characters: a loop costs less than calling memchr for them.
  for (auto at = static_cast<std::size_t>(start - 1); at < text.size(); ++at) {
    if (text[at] == ch) return static_cast<std::int16_t>(at + 1);
  }
  return 0;
}

std::string_view midText(std::string_view text, std::int16_t start, std::int16_t count,
                         CallSite site, Fault& fault) {
  if (!isAtLeast(start, 1, site, fault) || !isAtLeast(count, 0, site, fault)) return {};
  const auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return {};
  // At least 1 here, since a start past the end has returned: position 10 of ten characters leaves
  // 1, which cuts a count of 2 to 1.
  const std::size_t left = text.size() - first;
  const auto wanted = static_cast<std::size_t>(count);
  return {text.data() + first, wanted < left ? wanted : left};
}

std::string_view rightText(std::string_view text, std::int16_t count, CallSite site, Fault& fault) {
  if (!isAtLeast(count, 0, site, fault)) return {};
  const auto kept = static_cast<std::size_t>(count);
  if (kept >= text.size()) return text;
  // The subtraction cannot wrap, as longer counts have returned: 4 of ten starts at offset 6.
  return {text.data() + text.size() - kept, kept};
}

}  // namespace tolbrix::report
