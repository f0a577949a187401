/*
 * Runs whole date arguments through runDateReport and checks the answer as a list of strings.
 * fieldsOf flattens an answer into that list and ReportRun keeps both, so a test can compare the
 * whole list at once or look at the error and weekday directly. The parameterised suites cover
 * sentences and bad dates; the single tests cover a run-time error, the two leap rules and
 * independence between calls.
 */
#include "report/date_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolbrix::report {
namespace {

// What the answer carries, written out: "[12/25/1990 cold 2 Tuesday]", "[notice]", and then each
// tone it asks for.
std::vector<std::string> fieldsOf(const DateAnswer& answer) {
  std::vector<std::string> fields;
  // A run-time error matches neither branch, so with no tones its list stays empty.
  if (answer.kind == DateAnswer::Kind::sentence) {
    const CalendarDate& date = answer.date;
    std::string text("[");
    text.append(std::to_string(date.month)).append("/").append(std::to_string(date.day));
    // season() may bring a blank of its own: the two blanks expected in "3/1/2024  breezy" are one
    // from here and one from the season's text.
    text.append("/").append(std::to_string(date.year)).append(" ").append(answer.season());
    text.append(" ").append(std::to_string(answer.weekday)).append(" ");
    fields.push_back(text.append(answer.weekdayName()).append("]"));
  } else if (answer.kind == DateAnswer::Kind::badDate) {
    fields.emplace_back("[notice]");
  }
  // Read for every kind of answer, so a tone attached to a sentence or an error shows up as an
  // extra entry.
  for (const Tone& tone : answer.tones) {
    fields.push_back("tone " + std::to_string(tone.frequency) + " " +
                     std::to_string(static_cast<int>(tone.ticks)) + " at " +
                     std::to_string(tone.site.segment) + ":" + std::to_string(tone.site.offset));
  }
  return fields;
}

// `answer` must stay declared before `fields`: members are initialised in declaration order, and
// `fields` is built from `answer`.
struct ReportRun {
  DateAnswer answer;
  std::vector<std::string> fields;

  explicit ReportRun(const std::string& dateArgument, LeapRule rule = LeapRule::own)
      : answer(runDateReport(dateArgument, rule)), fields(fieldsOf(answer)) {}
  [[nodiscard]] bool failed() const { return answer.kind == DateAnswer::Kind::runTimeError; }
};

struct SentenceCase {
  const char* argument;
  const char* bytes;
  friend void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.argument; }
};

class SentenceTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceTest, AnswersTheSentenceAndAsksForNoTone) {
  const ReportRun run(GetParam().argument);
  EXPECT_FALSE(run.failed());
  // Comparing the whole list also proves that no tone follows the sentence.
  EXPECT_EQ(run.fields, std::vector<std::string>{GetParam().bytes});
}

// One row a month: the words depend on the month alone.
INSTANTIATE_TEST_SUITE_P(
    Months, SentenceTest,
    ::testing::Values(SentenceCase{"01/01/2024", "[1/1/2024 cold 0 Sunday]"},
                      SentenceCase{"02/01/2024", "[2/1/2024 cold 3 Wednesday]"},
                      SentenceCase{"03/01/2024", "[3/1/2024  breezy 4 Thursday]"},
                      SentenceCase{"04/04/2024", "[4/4/2024 warm breezy 3 Wednesday]"},
                      SentenceCase{"05/01/2024", "[5/1/2024 warm breezy 2 Tuesday]"},
                      SentenceCase{"06/01/2024", "[6/1/2024 hot 5 Friday]"},
                      SentenceCase{"07/01/2024", "[7/1/2024 hot 0 Sunday]"},
                      SentenceCase{"08/01/2024", "[8/1/2024 hot 3 Wednesday]"},
                      SentenceCase{"09/01/2024", "[9/1/2024 pleasant 6 Saturday]"},
                      SentenceCase{"10/01/2024", "[10/1/2024 pleasant 1 Monday]"},
                      SentenceCase{"11/01/2024", "[11/1/2024 cold 4 Thursday]"},
                      SentenceCase{"12/25/1990", "[12/25/1990 cold 2 Tuesday]"},
                      // Counted back: Sunday is the answer's 0 as after a forward count.
                      SentenceCase{"12/31/1899", "[12/31/1899 cold 0 Sunday]"},
                      SentenceCase{"3/1/1900", "[3/1/1900  breezy 4 Thursday]"},
                      // The date as read, not as written.
                      SentenceCase{"1E1/5/1990", "[10/5/1990 pleasant 5 Friday]"},
                      SentenceCase{"1-1--32768", "[1/1/-32768 cold 6 Saturday]"}));

class BadDateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadDateTest, AnswersTheNoticeWithAHighThenALowTone) {
  const ReportRun run(GetParam());
  EXPECT_FALSE(run.failed());
  const std::vector<std::string> expected{"[notice]", "tone 1000 2 at 3:14", "tone 500 4 at 3:15"};
  EXPECT_EQ(run.fields, expected);
}

// The empty text, "1/5/90" and "12/25/1990 " fall outside 8 to 10 characters; the others fail
// while being read. In "12/251990" the slash at 3 gives day 25, but no separator is found from
// position 4 on, so there is no year.
INSTANTIATE_TEST_SUITE_P(Arguments, BadDateTest,
                         ::testing::Values("", "13/01/1990", "1/5/90", "12/25/1990 ", "02/30/1999",
                                           "12/251990"));

// A run-time error asks for no tone and carries no part of the sentence.
TEST(RunTimeErrorReportTest, CarriesTheErrorAlone) {
  // Month and day are good and the year is one past 32767, so the error's site is the year's.
  const ReportRun run("1/1/32768");
  ASSERT_TRUE(run.failed());
  EXPECT_EQ(run.answer.error.error, RunTimeError::overflow);
  EXPECT_EQ(run.answer.error.site, (CallSite{0x0001, 0x002A}));
  EXPECT_TRUE(run.fields.empty());
}

// The own rule gives 2000 no leap day and the Gregorian rule does, so a date in 2026 falls one
// weekday later under the latter.
TEST(GregorianReportTest, NamesTheWeekdayTheWallCalendarShows) {
  EXPECT_EQ(ReportRun("12/23/2026").answer.weekdayName(), "Tuesday");
  EXPECT_EQ(ReportRun("12/23/2026", LeapRule::gregorian).answer.weekdayName(), "Wednesday");
}

// A common year's February is counted with 28 days; the next date still finds 29 in the table.
TEST(ReportBetweenDatesTest, KeepsNothingFromTheDateBefore) {
  // Taken before the other two runs, one that counts a 28-day February and one that ends in an
  // error, so that anything they left behind would show in the repeat.
  const std::vector<std::string> alone = ReportRun("02/29/2000").fields;
  (void)runDateReport("02/28/1999", LeapRule::own);
  (void)runDateReport("1/1/32768", LeapRule::own);
  EXPECT_EQ(ReportRun("02/29/2000").fields, alone);
  // Pins the sentence itself, since two equally wrong answers would pass the comparison above.
  EXPECT_EQ(alone, std::vector<std::string>{"[2/29/2000 cold 2 Tuesday]"});
}

}  // namespace
}  // namespace tolbrix::report
