#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "report/fault.h"
#include "report/program_state.h"
#include "report/speaker.h"
#include "report/text_sink.h"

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

inline constexpr std::string_view kBadDateNotice = "Illegal date !.... specify MM/DD/YYYY";

// The start values of `monthLength` and `dayName`.
void fillTables(ProgramState& state);
// The start values of `monthLength` alone: a count sets February's length for its year, so a
// state that answers many dates refills these before each one; the names never change.
void fillMonthLengths(ProgramState& state);

// What a date argument comes to: the sentence, with its season words and weekday, the bad-date
// notice, or a run-time error with the call that raised it.
struct DateAnswer {
  enum class Kind { sentence, badDate, runTimeError };
  Kind kind = Kind::badDate;
  std::string_view season;   // sentence
  std::string_view weekday;  // sentence: the `dayName` entry
  RaisedError error{};       // runTimeError
};

// Reads `dateArgument`, counts its days and names its weekday.
DateAnswer answerDate(ProgramState& state);

// The line the answer shows, without a line end: "A ", the season words, " " and the weekday, or
// the notice. A run-time error shows nothing here: its report is the frame's.
void printAnswer(const DateAnswer& answer, TextSink& output);

// The program itself: the empty line, then the sentence for a date, or the tones and the notice
// and an empty line for anything else. Returns the answer when the run is to end: normally, or
// with a run-time error, of which only the empty line has been written.
DateAnswer runDateReport(ProgramState& state, std::string_view tail, TextSink& output,
                         Speaker& speaker);

}  // namespace tolbrix::report
