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

}  // namespace

std::optional<CalendarDate> readDateArgument(std::string_view dateArgument, Fault& fault) {
  // Nearly every date is plain: it needs none of the general reading.
  if (CalendarDate plain; isPlainDate(dateArgument, plain)) {
    if (!isAcceptedDate(plain)) return std::nullopt;
    return plain;
  }
  return readDateArgumentByTheRules(dateArgument, fault);
}

std::optional<CalendarDate> readDateArgumentByTheRules(std::string_view dateArgument,
                                                       Fault& fault) {
  const std::string_view text = dateArgument;
  const auto n = static_cast<std::int16_t>(text.size());
  if (n < 8 || static_cast<std::size_t>(n) > kLongestDateArgument) return std::nullopt;

  CalendarDate date;
  date.month = readField(text, site::kMonth, fault);
  if (fault || date.month < 1 || date.month > 12) return std::nullopt;

  const std::int16_t p = separatorSum(1, text, fault);
  if (p == 0) return std::nullopt;

  const auto dayStart = static_cast<std::int16_t>(p + 1);
  date.day = readField(midText(text, dayStart, 2, site::kDay, fault), site::kDay, fault);
  if (fault || date.day < 1) return std::nullopt;
  if (date.day > monthLength[static_cast<std::size_t>(date.month)]) return std::nullopt;

  const std::int16_t q = separatorSum(dayStart, text, fault);
  if (q == 0) return std::nullopt;

  const auto yearLength = static_cast<std::int16_t>(n - q);
  const std::string_view yearField = rightText(text, yearLength, site::kYearField, fault);
  if (fault) return std::nullopt;
  date.year = readField(yearField, site::kYear, fault);
  if (fault) return std::nullopt;
  return date;
}

}  // namespace tolbrix::report
