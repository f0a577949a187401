#include "report/date_reader.h"

#include <string_view>

#include "report/call_sites.h"
#include "report/numeric_value.h"
#include "report/plain_date.h"
#include "report/text_steps.h"
#include "report/whole_number.h"

namespace tolbrix::report {
namespace {

// The first "-" and the first "/" from `start` on; their positions are added, not chosen between,
// so a text holding both kinds of separator reads a field from an unexpected place.
std::int16_t separatorSum(std::int16_t start, std::string_view text, Fault& fault) {
  return static_cast<std::int16_t>(findFrom(start, text, '-', site::kFirstDash, fault) +
                                   findFrom(start, text, '/', site::kFirstSlash, fault));
}

std::int16_t readField(std::string_view field, CallSite site, Fault& fault) {
  return toWhole(numericValue(field, site, fault), site, fault);
}

// The rules' checks, in their order, on numbers already read.
void checkPlainDate(ProgramState& state, const CalendarDate& date) {
  state.month = date.month;
  if (state.month < 1 || state.month > 12) return;
  state.day = date.day;
  if (state.day < 1 || static_cast<float>(state.day) > state.lengthOfMonth(state.month)) return;
  state.year = date.year;
  state.badDate = false;
}

}  // namespace

void readDateArgument(ProgramState& state, Fault& fault) {
  const std::string_view text = state.dateArgument;
  // Nearly every date is plain: it needs none of the general reading.
  if (CalendarDate plain; isPlainDate(text, plain)) {
    state.badDate = true;
    checkPlainDate(state, plain);
    return;
  }
  readDateArgumentByTheRules(state, fault);
}

void readDateArgumentByTheRules(ProgramState& state, Fault& fault) {
  const std::string_view text = state.dateArgument;
  state.badDate = true;
  const auto n = static_cast<std::int16_t>(text.size());
  if (n < 8 || n > 10) return;

  state.month = readField(text, site::kMonth, fault);
  if (fault || state.month < 1 || state.month > 12) return;

  const std::int16_t p = separatorSum(1, text, fault);
  if (p == 0) return;

  const auto dayStart = static_cast<std::int16_t>(p + 1);
  state.day = readField(midText(text, dayStart, 2, site::kDay, fault), site::kDay, fault);
  if (fault || state.day < 1) return;
  if (static_cast<float>(state.day) > state.lengthOfMonth(state.month)) return;

  const std::int16_t q = separatorSum(dayStart, text, fault);
  if (q == 0) return;

  const auto yearLength = static_cast<std::int16_t>(n - q);
  const std::string_view yearField = rightText(text, yearLength, site::kYearField, fault);
  if (fault) return;
  state.year = readField(yearField, site::kYear, fault);
  if (fault) return;
  state.badDate = false;
}

}  // namespace tolbrix::report
