#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tolbrix::report {

// Which years have a 29 February in the day count.
enum class LeapRule {
  own,        // every fourth year but not every hundredth: the program's calendar
  gregorian,  // and every four-hundredth after all: the wall calendar's
};

// Every variable of the date report, alive for the whole run.
struct ProgramState {
  std::string_view dateArgument;  // the command tail; its text lives in the caller's CommandTail
  bool badDate = false;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  bool countsBack = false;
  float dayCount = 0;
  float refYear = 0;
  float refMonth = 0;
  float refDay = 0;
  // Entries 1 to 12 are the months; entry 0 is never used.
  std::array<float, 13> monthLength{};
  // Entries 0 and 7 are both Sunday: a forward count selects 0 to 6, a backward one 1 to 7.
  std::array<std::string_view, 8> dayName{};
  LeapRule leapRule = LeapRule::own;

  [[nodiscard]] float lengthOfMonth(std::int32_t m) const {
    return monthLength[static_cast<std::size_t>(m)];
  }
};

}  // namespace tolbrix::report
