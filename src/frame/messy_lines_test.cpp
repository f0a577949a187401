// Lines as real lists hold them, and lines that are no date at all, through the line filter against
// the general reading of the same text taken as a command line: dates dressed in blanks, lower case
// or junk, numbers with blanks, points and exponents, overflow, random bytes and long lines; both
// calendars, whole and in small random reads.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "frame/answer_text.h"
#include "frame/line_filter.h"
#include "report/command_tail.h"
#include "report/date_reader.h"
#include "report/day_count.h"
#include "testing/fake_input.h"
#include "testing/fakes.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using report::DateAnswer;
using report::LeapRule;
using Random = std::mt19937;

int between(Random& random, int least, int most) {
  return std::uniform_int_distribution<int>(least, most)(random);
}

template <typename T>
const T& pick(Random& random, const std::vector<T>& from) {
  return from[static_cast<std::size_t>(between(random, 0, static_cast<int>(from.size()) - 1))];
}

std::string dateText(Random& random) {
  const std::string separator = between(random, 0, 1) == 0 ? "/" : "-";
  return std::to_string(between(random, 0, 13)) + separator +
         std::to_string(between(random, 0, 32)) + separator +
         std::to_string(between(random, 0, 9999));
}

// Something a number reader makes more of than its digits.
std::string numberText(Random& random) {
  const std::string digits = std::to_string(between(random, 0, 99999));
  const std::string cut = digits.substr(0, static_cast<std::size_t>(between(random, 1, 3)));
  return pick(random, std::vector<std::string>{digits, cut + " " + digits, cut + "." + digits,
                                               digits + "E" + cut, cut + "e-" + cut,
                                               digits + "D+" + cut, "-" + digits, "&H" + cut,
                                               "&o" + cut, cut + "%", digits + "&", "1E" + digits,
                                               cut + "." + cut + "E9", "0." + digits + "e5"});
}

std::string messyLine(Random& random) {
  const int kind = between(random, 0, 99);
  if (kind < 50) return dateText(random);
  if (kind < 70) {
    return pick(random, std::vector<std::string>{" ", "   ", "\t", ""}) + dateText(random) +
           pick(random, std::vector<std::string>{"", " ", "x", "am", " monday", ".", "\r", "\t"});
  }
  const std::string separator = between(random, 0, 1) == 0 ? "/" : "-";
  std::string line =
      numberText(random) + separator + numberText(random) + separator + numberText(random);
  if (kind < 80) {
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return line;
}

std::string junkLine(Random& random, int first, int last, int longest) {
  std::string line(static_cast<std::size_t>(between(random, 0, longest)), ' ');
  for (char& c : line) {
    do {
      c = static_cast<char>(between(random, first, last));
    } while (c == '\n');
  }
  return line;
}

struct LinesCase {
  std::string name;
  std::string (*line)(Random&);
  friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<LinesCase> kLists{
    {"messy", messyLine},
    {"printable", [](Random& r) { return junkLine(r, 0x20, 0x7E, 120); }},
    {"any_bytes", [](Random& r) { return junkLine(r, -128, 127, 40); }},
    {"long", [](Random& r) { return junkLine(r, '0', '9', 300); }},
    // Few characters, so that a date's length and a CR or NUL inside it come up often.
    {"date_characters",
     [](Random& r) {
       std::string line = junkLine(r, 0, 0, 18);
       for (char& c : line) c = "0123456789/-. \r"[between(r, 0, 15)];
       return line;
     }},
};

// The answer to `line` read as the command line would hold it, by the general rules alone.
std::string answerByTheRules(const std::string& line, LeapRule rule) {
  report::CommandTail tail;
  tail.append(line);
  report::Fault fault;
  const std::optional<report::CalendarDate> date =
      report::readDateArgumentByTheRules(tail.dateArgument(), fault);
  DateAnswer answer;
  if (fault) {
    answer = {DateAnswer::Kind::runTimeError, {}, 0, *fault.raised(), {}};
  } else if (date) {
    answer = {DateAnswer::Kind::sentence,
              *date,
              report::selectWeekday(report::countDays(*date, rule)),
              {},
              {}};
  }
  testing::FakeOutput record;
  renderAnswer(answer, record);
  return record.bytes();
}

// Runs `lines`, each ended by LF, through the line filter and expects each answered as the
// general reading answers it, a line ending in CR with CR LF.
void expectAnsweredByTheRules(const std::vector<std::string>& lines, LeapRule rule, bool cut) {
  std::string input;
  std::vector<std::string> records;
  std::size_t total = 0;
  for (const std::string& line : lines) {
    input += line + "\n";
    const bool crlf = !line.empty() && line.back() == '\r';
    records.push_back(answerByTheRules(line, rule) + (crlf ? "\r\n" : "\n"));
    total += records.back().size();
  }
  testing::FakeInput in(input);
  if (cut) in.cutInto({7, 1, 3, 30, 2, 511, 5, 64, 13});
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  ASSERT_EQ(runLineFilter(in, {"lines", names}, rule, out, errors), ExitCode::success);
  // The first line answered otherwise, by its text rather than a byte offset.
  std::size_t at = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& record = records[i];
    ASSERT_EQ(out.bytes().compare(at, record.size(), record), 0)
        << (rule == LeapRule::own ? "own calendar, " : "Gregorian, ")
        << (cut ? "small reads, " : "") << testing::quoted(lines[i]) << ": expected "
        << testing::quoted(record) << ", got "
        << testing::quoted(out.bytes().substr(at, record.size() + 8));
    at += record.size();
  }
  EXPECT_EQ(out.bytes().size(), total);
  EXPECT_EQ(errors.bytes(), "");
}

class MessyLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(MessyLinesTest, AreAnsweredAsTheGeneralReadingAnswersThem) {
  Random random(31);
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) {
    lines.push_back(GetParam().line(random) + (between(random, 0, 2) == 0 ? "\r" : ""));
  }
  for (const LeapRule rule : {LeapRule::own, LeapRule::gregorian}) {
    for (const bool cut : {false, true}) expectAnsweredByTheRules(lines, rule, cut);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, MessyLinesTest, ::testing::ValuesIn(kLists),
                         [](const auto& param) { return param.param.name; });

// Whatever follows a plain date decides whether the line is still that date: every tail of one
// and two bytes after dates of each length and separator, accepted or not, also after blanks
// (which are dropped), every third line ended by CR LF.
TEST(DatesWithShortTailsTest, AreAnsweredAsTheGeneralReadingAnswersThem) {
  std::vector<std::string> tails;
  for (int first = 0; first < 256; ++first) {
    if (first == '\n') continue;
    tails.emplace_back(1, static_cast<char>(first));
    for (int second = 0; second < 256; ++second) {
      if (second != '\n') tails.push_back(tails.back().substr(0, 1) + static_cast<char>(second));
    }
  }
  std::vector<std::string> lines;
  for (const std::string date :
       {"1/5/1990", "12/5/1990", "1-25-1990", "13-5-1990", "2/30/199", "12/25/1990"}) {
    for (const std::string& tail : tails) {
      std::string line = lines.size() % 5 == 0 ? "  " : "";
      line.append(date).append(tail).append(lines.size() % 3 == 0 ? "\r" : "");
      lines.push_back(line);
    }
  }
  expectAnsweredByTheRules(lines, LeapRule::own, false);
}

}  // namespace
}  // namespace tolbrix::frame
