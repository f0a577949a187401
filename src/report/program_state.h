#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tolbrix::report {

// Every variable of the date report, alive for the whole run.
struct ProgramState {
  std::string dateArgument;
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
  std::array<std::string, 8> dayName{};

  [[nodiscard]] float lengthOfMonth(std::int32_t m) const {
    return monthLength.at(static_cast<std::size_t>(m));
  }
  void setFebruary(float days) { monthLength[2] = days; }
};

}  // namespace tolbrix::report
