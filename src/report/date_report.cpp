#include "report/date_report.h"

#include "report/date_reader.h"
#include "report/day_count.h"

namespace tolbrix::report {
namespace {

constexpr std::array<float, 13> kMonthLengths{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<std::string_view, 8> kDayNames{"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                                    "Thursday", "Friday", "Saturday", "Sunday"};

void reportBadDate(platform::Console& console, platform::SoundTone& speaker, Fault& fault) {
  speaker.soundTone(1000, 2, fault);
  speaker.soundTone(500, 4, fault);
  if (fault) return;
  console.printLine(kBadDateNotice);
  console.printLine("");
}

void reportWeekday(const ProgramState& state, platform::Console& console, Fault& fault) {
  const std::int16_t weekday = selectWeekday(state, fault);
  if (fault) return;
  console.printText("A ");
  for (const SeasonRule& rule : seasonWords) {
    if (state.month > rule.above && state.month < rule.below) console.printText(rule.word);
  }
  console.printText(" ");
  console.printLine(state.dayName.at(static_cast<std::size_t>(weekday)));
}

}  // namespace

void fillTables(ProgramState& state) {
  state.monthLength = kMonthLengths;
  for (std::size_t i = 0; i < kDayNames.size(); ++i) state.dayName.at(i) = kDayNames.at(i);
}

void runDateReport(ProgramState& state, std::string_view tail, platform::Console& console,
                   platform::SoundTone& speaker, Fault& fault) {
  fillTables(state);
  state.dateArgument = tail;
  console.printLine("");
  readDateArgument(state, fault);
  if (fault) return;
  if (state.badDate) {
    reportBadDate(console, speaker, fault);
    return;
  }
  countDays(state, fault);
  if (fault) return;
  reportWeekday(state, console, fault);
}

}  // namespace tolbrix::report
