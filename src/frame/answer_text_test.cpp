/*
 * Checks the bytes renderAnswer writes, the length bound derived from them, and the table the line
 * filter copies from. The helpers build answers directly instead of reading dates, so a failure
 * here points at the rendering or the table. The parameterized cases pin exact texts; the other
 * tests walk all months and weekdays.
 */
#include "frame/answer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/answer_table.h"
#include "testing/fakes.h"

namespace tolbrix::frame {
namespace {

using report::DateAnswer;

// Captures one answer in a fresh fake output, so nothing carries over between calls.
std::string rendered(const DateAnswer& answer) {
  testing::FakeOutput out;
  renderAnswer(answer, out);
  return out.bytes();
}

// Day 1 and year 1990 are fillers: the weekday is taken as given and need not match the date.
DateAnswer sentence(std::int16_t month, std::int16_t weekday) {
  return {DateAnswer::Kind::sentence, {month, 1, 1990}, weekday, {}, {}};
}

DateAnswer runTimeError(report::RunTimeError error, report::CallSite site) {
  return {DateAnswer::Kind::runTimeError, {}, 0, {error, site}, {}};
}

// One row of the table below: the name becomes the test's name, and PrintTo keeps failure messages
// to that name instead of a dump of the struct.
struct FormCase {
  const char* name;
  DateAnswer answer;
  std::string bytes;
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class AnswerTextTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(AnswerTextTest, WritesTheAnswerWithoutALineEnd) {
  EXPECT_EQ(rendered(GetParam().answer), GetParam().bytes);
}

// A default DateAnswer is the bad-date notice. Row names must be unique and made of letters,
// digits or underscores, as GoogleTest requires of the generated test names.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTextTest,
    ::testing::Values(
        FormCase{"Sentence", sentence(12, 2), "A cold Tuesday"},
        FormCase{"MarchHasOneSeasonWordWithItsBlank", sentence(3, 0), "A  breezy Sunday"},
        FormCase{"TwoSeasonWords", sentence(4, 3), "A warm breezy Wednesday"},
        FormCase{"Notice", DateAnswer{}, "Illegal date !.... specify MM/DD/YYYY"},
        FormCase{"RunTimeError",
                 runTimeError(report::RunTimeError::illegalFunctionCall, {0x0001, 0x0029}),
                 "Illegal function call in module TOLBRIX  at address 0001:0029"}),
    [](const auto& param) { return std::string(param.param.name); });

// The filter's table of answers is sized by the bound: no answer may pass it.
TEST(AnswerTextTest, NoAnswerIsLongerThanTheLongestThereIs) {
  // Starts with the notice, then adds 12 * 7 = 84 sentences and four run-time errors, 89 answers
  // in all.
  std::vector<DateAnswer> answers{DateAnswer{}};
  for (std::int16_t month = 1; month <= 12; ++month) {
    for (std::int16_t weekday = 0; weekday < 7; ++weekday) {
      answers.push_back(sentence(month, weekday));
    }
  }
  for (const report::RunTimeError error :
       {report::RunTimeError::illegalFunctionCall, report::RunTimeError::overflow,
        report::RunTimeError::outOfMemory, report::RunTimeError::typeMismatch}) {
    // The highest segment and offset would show up any address that grew with its value.
    answers.push_back(runTimeError(error, {0xFFFF, 0xFFFF}));
  }
  for (const DateAnswer& answer : answers) {
    const std::string bytes = rendered(answer);
    EXPECT_LE(bytes.size(), kLongestAnswerText) << bytes;
  }
}

// The entry's `size` delimits the text; no terminating NUL is relied on.
std::string entryBytes(const AnswerTable::Entry& entry) {
  return {entry.bytes.data(), entry.size};
}

// The filter copies these entries instead of rendering: each must hold the rendered answer and
// the line end asked for.
TEST(AnswerTextTest, FillsTheFiltersTableWithTheRenderedAnswers) {
  static AnswerTable table;  // large, and the stack may be small
  table.fill();
  for (const bool crlf : {false, true}) {
    const std::string ending = crlf ? "\r\n" : "\n";
    EXPECT_EQ(entryBytes(table.notice(crlf)), rendered(DateAnswer{}) + ending);
    for (std::int16_t month = 1; month <= 12; ++month) {
      for (std::int16_t weekday = 0; weekday < 7; ++weekday) {
        EXPECT_EQ(entryBytes(table.sentence(month, weekday, crlf)),
                  rendered(sentence(month, weekday)) + ending)
            << month << " " << weekday << " " << crlf;
      }
    }
  }
}

}  // namespace
}  // namespace tolbrix::frame
