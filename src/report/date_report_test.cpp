#include "report/date_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolbrix::report {
namespace {

// Writes what the answer carries, so that the report's part shows apart from any form's:
// "[12/25/1990 cold 2 Tuesday]", "[notice]".
class FieldsForm final : public AnswerForm {
 public:
  void render(const DateAnswer& answer, TextSink& out) const override {
    if (answer.kind != DateAnswer::Kind::sentence) return out.printText("[notice]");
    const CalendarDate& date = answer.date;
    std::string text("[");
    text.append(std::to_string(date.month)).append("/").append(std::to_string(date.day));
    text.append("/").append(std::to_string(date.year)).append(" ").append(answer.season());
    text.append(" ").append(std::to_string(answer.weekday)).append(" ");
    out.printText(text.append(answer.weekdayName()).append("]"));
  }
};

// Records the bytes written and the tones requested in the order they came: consecutive text is
// joined, so that only the bytes and their order relative to the tones count.
class Recorder final : public TextSink, public Speaker {
 public:
  void printText(std::string_view text) override {
    if (events.empty() || !events.back().starts_with("text ")) events.emplace_back("text ");
    events.back().append(text);
  }
  std::vector<std::string> events;

 protected:
  void queueTone(std::int16_t frequency, float ticks) override {
    events.push_back("tone " + std::to_string(frequency) + " " +
                     std::to_string(static_cast<int>(ticks)));
  }
};

struct ReportRun {
  Recorder recorder;
  ProgramState state;
  DateAnswer answer;

  explicit ReportRun(const std::string& tail, LeapRule rule = LeapRule::own) {
    state.leapRule = rule;
    answer = runDateReport(state, tail, FieldsForm(), recorder, recorder);
  }
  [[nodiscard]] bool failed() const { return answer.kind == DateAnswer::Kind::runTimeError; }
};

struct SentenceCase {
  const char* argument;
  const char* bytes;
  friend void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.argument; }
};

class SentenceTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceTest, WritesTheEmptyLineThenTheSentenceAndSoundsNothing) {
  const ReportRun run(GetParam().argument);
  EXPECT_FALSE(run.failed());
  EXPECT_EQ(run.recorder.events, std::vector<std::string>{std::string("text ") + GetParam().bytes});
}

// One row a month: the words depend on the month alone.
INSTANTIATE_TEST_SUITE_P(
    Months, SentenceTest,
    ::testing::Values(SentenceCase{"01/01/2024", "\r\n[1/1/2024 cold 0 Sunday]\r\n"},
                      SentenceCase{"02/01/2024", "\r\n[2/1/2024 cold 3 Wednesday]\r\n"},
                      SentenceCase{"03/01/2024", "\r\n[3/1/2024  breezy 4 Thursday]\r\n"},
                      SentenceCase{"04/04/2024", "\r\n[4/4/2024 warm breezy 3 Wednesday]\r\n"},
                      SentenceCase{"05/01/2024", "\r\n[5/1/2024 warm breezy 2 Tuesday]\r\n"},
                      SentenceCase{"06/01/2024", "\r\n[6/1/2024 hot 5 Friday]\r\n"},
                      SentenceCase{"07/01/2024", "\r\n[7/1/2024 hot 0 Sunday]\r\n"},
                      SentenceCase{"08/01/2024", "\r\n[8/1/2024 hot 3 Wednesday]\r\n"},
                      SentenceCase{"09/01/2024", "\r\n[9/1/2024 pleasant 6 Saturday]\r\n"},
                      SentenceCase{"10/01/2024", "\r\n[10/1/2024 pleasant 1 Monday]\r\n"},
                      SentenceCase{"11/01/2024", "\r\n[11/1/2024 cold 4 Thursday]\r\n"},
                      SentenceCase{"12/25/1990", "\r\n[12/25/1990 cold 2 Tuesday]\r\n"},
                      // Counted back: Sunday is the answer's 0 as after a forward count.
                      SentenceCase{"12/31/1899", "\r\n[12/31/1899 cold 0 Sunday]\r\n"},
                      SentenceCase{"3/1/1900", "\r\n[3/1/1900  breezy 4 Thursday]\r\n"},
                      // The date as read, not as written.
                      SentenceCase{"1E1/5/1990", "\r\n[10/5/1990 pleasant 5 Friday]\r\n"},
                      SentenceCase{"1-1--32768", "\r\n[1/1/-32768 cold 6 Saturday]\r\n"}));

class BadDateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadDateTest, WritesTheEmptyLineThenRequestsBothTonesBeforeTheNotice) {
  const ReportRun run(GetParam());
  EXPECT_FALSE(run.failed());
  const std::vector<std::string> expected{"text \r\n", "tone 1000 2", "tone 500 4",
                                          "text [notice]\r\n\r\n"};
  EXPECT_EQ(run.recorder.events, expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadDateTest,
                         ::testing::Values("", "13/01/1990", "1/5/90", "12/25/1990 ", "02/30/1999",
                                           "12/251990"));

// A run-time error leaves only the empty line: no tone, no part of the sentence.
TEST(RunTimeErrorReportTest, LeavesOnlyTheEmptyLine) {
  const ReportRun run("1/1/32768");
  ASSERT_TRUE(run.failed());
  EXPECT_EQ(run.answer.error.error, RunTimeError::overflow);
  EXPECT_EQ(run.answer.error.site, (CallSite{0x0001, 0x002A}));
  EXPECT_EQ(run.recorder.events, std::vector<std::string>{"text \r\n"});
}

TEST(GregorianReportTest, NamesTheWeekdayTheWallCalendarShows) {
  EXPECT_EQ(ReportRun("12/23/2026").answer.weekdayName(), "Tuesday");
  EXPECT_EQ(ReportRun("12/23/2026", LeapRule::gregorian).answer.weekdayName(), "Wednesday");
}

}  // namespace
}  // namespace tolbrix::report
