#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "report/calendar.h"
#include "report/fault.h"

namespace tolbrix::report {

struct SeasonRule {
  std::int32_t above;  // month greater than this
  std::int32_t below;  // and less than this
  std::string_view word;
};

inline constexpr std::int32_t kAnyMonth = std::numeric_limits<std::int32_t>::min();

// Tested in this order, every one: a rule that holds does not stop the ones after it, which is
// how March gets " breezy" alone and April and May get "warm breezy".
inline constexpr std::array<SeasonRule, 6> seasonWords{{
    {10, 13, "cold"},
    {kAnyMonth, 3, "cold"},
    {3, 6, "warm"},
    {2, 6, " breezy"},
    {5, 9, "hot"},
    {8, 11, "pleasant"},
}};

// The words the rules give each month, worked out once from seasonWords: " breezy" for March,
// "warm breezy" for April and May.
struct SeasonText {
  std::array<char, 24> chars{};
  std::size_t size = 0;
  [[nodiscard]] constexpr std::string_view text() const { return {chars.data(), size}; }
};

constexpr std::array<SeasonText, 13> seasonTextOfMonths() {
  std::array<SeasonText, 13> months{};
  for (std::int32_t month = 1; month <= 12; ++month) {
    SeasonText& text = months[static_cast<std::size_t>(month)];
    for (const SeasonRule& rule : seasonWords) {
      if (month <= rule.above || month >= rule.below) continue;
      for (const char c : rule.word) text.chars[text.size++] = c;
    }
  }
  return months;
}

inline constexpr std::array<SeasonText, 13> kSeasonText = seasonTextOfMonths();

inline constexpr std::array<std::string_view, 7> dayName{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

inline constexpr std::string_view kBadDateNotice = "Illegal date !.... specify MM/DD/YYYY";

// A tone the answer asks for, and the call the fatal report names should the speaker refuse it.
struct Tone {
  std::int16_t frequency = 0;
  float ticks = 0;  // of the system clock, 18.2 a second
  CallSite site;
};

// What a date argument comes to: the sentence, the bad-date notice, or a run-time error with the
// call that raised it. It carries what any form of output needs, and no text of its own.
struct DateAnswer {
  enum class Kind { sentence, badDate, runTimeError };
  Kind kind = Kind::badDate;
  CalendarDate date{};          // sentence: as read
  std::int16_t weekday = 0;     // sentence: 0 for Sunday to 6 for Saturday
  RaisedError error{};          // runTimeError
  std::span<const Tone> tones;  // to sound, in order, before the answer is written

  [[nodiscard]] constexpr std::string_view season() const {
    return kSeasonText[static_cast<std::size_t>(date.month)].text();
  }
  [[nodiscard]] constexpr std::string_view weekdayName() const {
    return dayName[static_cast<std::size_t>(weekday)];
  }
};

}  // namespace tolbrix::report
