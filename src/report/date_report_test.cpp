#include "report/date_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fakes.h"

namespace tolbrix::report {
namespace {

using testing::EventLog;
using testing::FakeConsole;

class RecordingSpeaker final : public platform::SoundTone {
 public:
  explicit RecordingSpeaker(EventLog& log) : log_(log) {}

 protected:
  void queueTone(std::int16_t frequency, float ticks) override {
    log_.add("tone " + std::to_string(frequency) + " " + std::to_string(static_cast<int>(ticks)));
  }

 private:
  EventLog& log_;
};

struct ReportRun {
  EventLog log;
  FakeConsole console{&log};
  RecordingSpeaker speaker{log};
  ProgramState state;
  Fault fault;

  explicit ReportRun(const std::string& tail) {
    runDateReport(state, tail, console, speaker, fault);
  }
};

struct SentenceCase {
  const char* argument;
  const char* bytes;
};

void PrintTo(const SentenceCase& c, std::ostream* os) {
  *os << c.argument;
}

class SentenceTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceTest, WritesTheEmptyLineThenTheSentence) {
  const ReportRun run(GetParam().argument);
  EXPECT_EQ(run.console.bytes(), GetParam().bytes);
  for (const std::string& event : run.log.events)
    EXPECT_EQ(event.rfind("tone", 0), std::string::npos);
}

// One row a month: the words depend on the month alone.
INSTANTIATE_TEST_SUITE_P(
    Months, SentenceTest,
    ::testing::Values(SentenceCase{"01/01/2024", "\r\nA cold Sunday\r\n"},
                      SentenceCase{"02/01/2024", "\r\nA cold Wednesday\r\n"},
                      SentenceCase{"03/01/2024", "\r\nA  breezy Thursday\r\n"},
                      SentenceCase{"04/04/2024", "\r\nA warm breezy Wednesday\r\n"},
                      SentenceCase{"05/01/2024", "\r\nA warm breezy Tuesday\r\n"},
                      SentenceCase{"06/01/2024", "\r\nA hot Friday\r\n"},
                      SentenceCase{"07/01/2024", "\r\nA hot Sunday\r\n"},
                      SentenceCase{"08/01/2024", "\r\nA hot Wednesday\r\n"},
                      SentenceCase{"09/01/2024", "\r\nA pleasant Saturday\r\n"},
                      SentenceCase{"10/01/2024", "\r\nA pleasant Monday\r\n"},
                      SentenceCase{"11/01/2024", "\r\nA cold Thursday\r\n"},
                      SentenceCase{"12/25/1990", "\r\nA cold Tuesday\r\n"},
                      SentenceCase{"12/31/1899", "\r\nA cold Sunday\r\n"},
                      SentenceCase{"3/1/1900", "\r\nA  breezy Thursday\r\n"},
                      SentenceCase{"1-1--32768", "\r\nA cold Saturday\r\n"}));

class BadDateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadDateTest, SoundsBothTonesBeforeTheNotice) {
  const ReportRun run(GetParam());
  EXPECT_EQ(run.console.bytes(), "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n");
  const std::vector<std::string> expected{"print ",
                                          "print \r\n",
                                          "tone 1000 2",
                                          "tone 500 4",
                                          "print Illegal date !.... specify MM/DD/YYYY",
                                          "print \r\n",
                                          "print ",
                                          "print \r\n"};
  EXPECT_EQ(run.log.events, expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadDateTest,
                         ::testing::Values("", "13/01/1990", "1/5/90", "12/25/1990 ", "02/30/1999",
                                           "12/251990"));

}  // namespace
}  // namespace tolbrix::report
