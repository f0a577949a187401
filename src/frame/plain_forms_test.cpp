// Every plain form of a date, through the line filter's pass and the reader's shortcut, against
// the general reading: months 0 to 13 and days 0 to 32 in one and two
// digits, every year 0 to 9999 in one to four digits, both separators, both calendars, lines ended
// by LF and by CR LF. One case a separator and month, so that ctest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/answer_text.h"
#include "frame/line_filter.h"
#include "report/date_reader.h"
#include "report/day_count.h"
#include "testing/fake_input.h"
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

// The general path's answer: the reading by the rules alone, then the day count.
DateAnswer answerByTheRules(const std::optional<report::CalendarDate>& date,
                            const report::Fault& fault, LeapRule rule) {
  if (fault) return {DateAnswer::Kind::runTimeError, {}, 0, *fault.raised(), {}};
  if (!date) return {};
  return {DateAnswer::Kind::sentence,
          *date,
          report::selectWeekday(report::countDays(*date, rule)),
          {},
          {}};
}

std::string filtered(const std::string& input, LeapRule rule) {
  testing::FakeInput in(input);
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(runLineFilter(in, {"forms", names}, rule, out, errors), ExitCode::success);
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
  for (const LeapRule rule : {LeapRule::own, LeapRule::gregorian}) {
    std::vector<std::string> expected;
    expected.reserve(texts.size());
    for (const std::string& text : texts) {
      report::Fault fault;
      const std::optional<report::CalendarDate> byTheRules =
          report::readDateArgumentByTheRules(text, fault);
      report::Fault shortcutFault;
      const std::optional<report::CalendarDate> byTheShortcut =
          report::readDateArgument(text, shortcutFault);
      ASSERT_TRUE(byTheShortcut == byTheRules && !fault == !shortcutFault)
          << "the reader's shortcut reads " << testing::quoted(text) << " otherwise";
      testing::FakeOutput record;
      renderAnswer(answerByTheRules(byTheRules, fault, rule), record);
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
