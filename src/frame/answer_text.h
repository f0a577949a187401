#pragma once

#include <algorithm>
#include <cstddef>

#include "frame/fatal_report.h"
#include "frame/output.h"
#include "report/date_answer.h"

namespace tolbrix::frame {

// Writes an answer without a line end, for the single run and the line filter alike: "A ", the
// season words, " " and the weekday ("A cold Tuesday"), the bad-date notice, or the fatal report's
// line ("Overflow in module TOLBRIX  at address 0001:002A").
void renderAnswer(const report::DateAnswer& answer, TextSink& out);

namespace detail {

constexpr std::size_t longestSentence() {
  std::size_t season = 0;
  for (const report::SeasonText& text : report::kSeasonText) season = std::max(season, text.size);
  std::size_t weekday = 0;
  for (const std::string_view name : report::dayName) weekday = std::max(weekday, name.size());
  return std::string_view("A ").size() + season + std::string_view(" ").size() + weekday;
}

}  // namespace detail

// The most bytes renderAnswer writes for one answer.
inline constexpr std::size_t kLongestAnswerText =
    std::max({detail::longestSentence(), report::kBadDateNotice.size(), longestReportLine()});

}  // namespace tolbrix::frame
