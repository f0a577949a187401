#include "report/date_reader.h"

#include <string_view>

#include "report/numeric_value.h"
#include "report/text_steps.h"
#include "report/whole_number.h"

namespace tolbrix::report {
namespace {

// The first "-" and the first "/" from `start` on; their positions are added, not chosen between,
// so a text holding both kinds of separator reads a field from an unexpected place.
std::int16_t separatorSum(std::int16_t start, std::string_view text) {
  return static_cast<std::int16_t>(findFrom(start, text, '-') + findFrom(start, text, '/'));
}

}  // namespace

void readDateArgument(ProgramState& state) {
  const std::string_view text = state.dateArgument;
  state.badDate = true;
  const auto n = static_cast<std::int16_t>(text.size());
  if (n < 8 || n > 10) return;

  state.month = toWhole(numericValue(text));
  if (state.month < 1 || state.month > 12) return;

  const std::int16_t p = separatorSum(1, text);
  if (p == 0) return;

  const auto dayStart = static_cast<std::int16_t>(p + 1);
  state.day = toWhole(numericValue(midText(text, dayStart, 2)));
  if (state.day < 1 || static_cast<float>(state.day) > state.lengthOfMonth(state.month)) return;

  const std::int16_t q = separatorSum(dayStart, text);
  if (q == 0) return;

  state.year = toWhole(numericValue(rightText(text, static_cast<std::int16_t>(n - q))));
  state.badDate = false;
}

}  // namespace tolbrix::report
