// Every plain form of a date, through the line filter's pass and the reader's shortcut, against
// the general reading and the general day count: months 0 to 13 and days 0 to 32 in one and two
// digits, every year 0 to 9999 in one to four digits, both separators, both calendars, lines ended
// by LF and by CR LF. One case a separator and month, so that ctest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/line_filter.h"
#include "frame/plain_form.h"
#include "report/date_reader.h"
#include "report/date_report.h"
#include "report/day_count.h"
#include "testing/fakes.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using report::DateAnswer;
using report::LeapRule;

// Every spelling of 0 to `last` in one to `digits` digits: "0" to "9", then "00", "01" and on.
std::vector<std::string> spellings(int last, int digits) {
  std::vector<std::string> all;
  int width = 1;
  for (int below = 10; width <= digits; ++width, below *= 10) {
    for (int n = 0; n <= last && n < below; ++n) {
      std::string text = std::to_string(n);
      all.push_back(std::string(static_cast<std::size_t>(width) - text.size(), '0') + text);
    }
  }
  return all;
}

const std::vector<std::string> kDays = spellings(32, 2);
const std::vector<std::string> kYears = spellings(9999, 4);

// The general day count's weekday of each day and year of one month, counted once each.
class CountedWeekdays {
 public:
  CountedWeekdays(std::int16_t month, LeapRule rule)
      : month_(month), rule_(rule), weekdays_(std::size_t{33} * 10000, kNotCounted) {}

  std::int16_t of(const report::ProgramState& read) {
    if (read.month != month_ || read.day > 32 || read.year > 9999) return count(read);
    std::int16_t& weekday = weekdays_[static_cast<std::size_t>(read.day * 10000 + read.year)];
    if (weekday == kNotCounted) weekday = count(read);
    return weekday;
  }

 private:
  static constexpr std::int16_t kNotCounted = -1;

  std::int16_t count(report::ProgramState state) const {
    state.leapRule = rule_;
    report::Fault fault;
    report::countDays(state, fault);
    const std::int16_t weekday = report::selectWeekday(state, fault);
    EXPECT_FALSE(fault);
    return weekday;
  }

  std::int16_t month_;
  LeapRule rule_;
  std::vector<std::int16_t> weekdays_;
};

// The general path's answer: the reading by the rules alone, then the day count.
DateAnswer answerByTheRules(const report::ProgramState& read, const report::Fault& fault,
                            CountedWeekdays& weekdays) {
  if (fault) return {DateAnswer::Kind::runTimeError, {}, 0, *fault.raised()};
  if (read.badDate) return {};
  return {DateAnswer::Kind::sentence,
          {read.month, read.day, read.year},
          static_cast<std::int16_t>(weekdays.of(read) % 7),
          {}};
}

report::ProgramState readWith(const std::string& text,
                              void (*read)(report::ProgramState&, report::Fault&),
                              report::Fault& fault) {
  report::ProgramState state;
  report::fillTables(state);
  state.dateArgument = text;
  read(state, fault);
  return state;
}

bool sameReading(const report::ProgramState& a, const report::ProgramState& b) {
  return a.badDate == b.badDate && a.month == b.month && a.day == b.day && a.year == b.year;
}

class WholeInput final : public ByteInput {
 public:
  explicit WholeInput(const std::string& bytes) : rest_(bytes) {}
  long read(std::span<char> buffer, int& /*error*/) override {
    const std::size_t count = std::min(buffer.size(), rest_.size());
    std::memcpy(buffer.data(), rest_.data(), count);
    rest_.remove_prefix(count);
    return static_cast<long>(count);
  }
  [[nodiscard]] bool mayWait() const override { return false; }
  [[nodiscard]] OwnOutput readsOwnOutput() const override { return OwnOutput::no; }

 private:
  std::string_view rest_;
};

std::string filtered(const std::string& input, LeapRule rule) {
  WholeInput in(input);
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(runLineFilter(in, {"forms", names}, rule, plainForm(), out, errors), ExitCode::success);
  return out.bytes();
}

// The first line whose record differs, to name it rather than a byte offset.
std::string firstDifference(const std::vector<std::string>& texts, const std::string& ending,
                            const std::vector<std::string>& expected, const std::string& got) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string record = expected[i] + ending;
    if (got.compare(at, record.size(), record) != 0) {
      return testing::quoted(texts[i]) + ": expected " + testing::quoted(record) + ", got " +
             testing::quoted(got.substr(at, record.size() + 8));
    }
    at += record.size();
  }
  return "more records than lines";
}

struct FormsCase {
  char separator;
  std::string month;
  friend void PrintTo(const FormsCase& c, std::ostream* os) { *os << c.month << c.separator; }
};

class PlainFormsTest : public ::testing::TestWithParam<FormsCase> {};

TEST_P(PlainFormsTest, AreAnsweredAsTheGeneralPathAnswersThem) {
  const FormsCase& form = GetParam();
  std::vector<std::string> texts;
  texts.reserve(kDays.size() * kYears.size());
  for (const std::string& day : kDays) {
    for (const std::string& year : kYears) {
      std::string text = form.month;
      texts.push_back(
          text.append(1, form.separator).append(day).append(1, form.separator).append(year));
    }
  }
  const auto month = static_cast<std::int16_t>(std::stoi(form.month));
  for (const LeapRule rule : {LeapRule::own, LeapRule::gregorian}) {
    CountedWeekdays weekdays(month, rule);
    std::vector<std::string> expected;
    expected.reserve(texts.size());
    for (const std::string& text : texts) {
      report::Fault fault;
      const report::ProgramState byTheRules =
          readWith(text, report::readDateArgumentByTheRules, fault);
      report::Fault shortcutFault;
      const report::ProgramState byTheShortcut =
          readWith(text, report::readDateArgument, shortcutFault);
      ASSERT_TRUE(sameReading(byTheShortcut, byTheRules) && !fault == !shortcutFault)
          << "the reader's shortcut reads " << testing::quoted(text) << " otherwise";
      testing::FakeOutput record;
      plainForm().render(answerByTheRules(byTheRules, fault, weekdays), record);
      expected.push_back(record.bytes());
    }
    for (const std::string ending : {"\n", "\r\n"}) {
      std::string input;
      std::string records;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        input.append(texts[i]).append(ending);
        records.append(expected[i]).append(ending);
      }
      const std::string got = filtered(input, rule);
      ASSERT_TRUE(got == records) << (rule == LeapRule::own ? "own calendar, " : "Gregorian, ")
                                  << firstDifference(texts, ending, expected, got);
    }
  }
}

std::vector<FormsCase> everySeparatorAndMonth() {
  std::vector<FormsCase> cases;
  for (const char separator : {'/', '-'}) {
    for (const std::string& month : spellings(13, 2)) cases.push_back({separator, month});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Months, PlainFormsTest, ::testing::ValuesIn(everySeparatorAndMonth()),
                         [](const auto& param) {
                           std::string name = param.param.separator == '/' ? "slash_" : "dash_";
                           return name.append(param.param.month);
                         });

}  // namespace
}  // namespace tolbrix::frame
