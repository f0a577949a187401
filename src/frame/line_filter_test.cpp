#include "frame/line_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "testing/fake_input.h"
#include "testing/fakes.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using testing::FakeInput;

const std::string kNotice = "Illegal date !.... specify MM/DD/YYYY";

struct FilterCase {
  const char* name;
  std::string in;
  std::string out;
  friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << testing::quoted(c.in); }
};

class LineFilterTest : public ::testing::TestWithParam<FilterCase> {};

// However the input is cut into blocks, the answers are the same.
TEST_P(LineFilterTest, AnswersEachLineWithOneLine) {
  for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
    FakeInput input(GetParam().in);
    input.cutInto({block});
    testing::FakeOutput out;
    testing::FakeOutput errors;
    testing::FakeNameCharacters names;
    EXPECT_EQ(runLineFilter(input, {"in", names}, report::LeapRule::own, out, errors),
              ExitCode::success);
    EXPECT_EQ(out.bytes(), GetParam().out) << "blocks of " << block;
    EXPECT_EQ(errors.bytes(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LineFilterTest,
    ::testing::Values(
        FilterCase{"Empty", "", ""}, FilterCase{"OneDate", "12/25/1990\n", "A cold Tuesday\n"},
        FilterCase{"NoFinalLineEnd", "12/25/1990\n1/1/2024", "A cold Tuesday\nA cold Sunday\n"},
        FilterCase{"CarriageReturnLineFeed", "12/25/1990\r\n13/1/1990\r\n",
                   "A cold Tuesday\r\n" + kNotice + "\r\n"},
        FilterCase{"MixedLineEnds", "12/25/1990\r\n12/25/1990\n",
                   "A cold Tuesday\r\nA cold Tuesday\n"},
        // A line feed after the CR makes a CR LF line; the next line starts afresh.
        FilterCase{"LineFeedLineAfterCarriageReturnLineFeedLine", "1/1/1990\r\n\n",
                   "A cold Monday\r\n" + kNotice + "\n"},
        // Without a line feed the CR is only the end of the text: the last line ends as LF.
        FilterCase{"LastLineEndsInCarriageReturnAlone", "12/25/1990\r", "A cold Tuesday\n"},
        FilterCase{"EmptyAndBlankLines", "\n   \n\t\n",
                   kNotice + "\n" + kNotice + "\n" + kNotice + "\n"},
        FilterCase{"FatalLineGoesOn", "1/1/32768\n12/25/1990\n",
                   "Overflow in module TOLBRIX  at address 0001:002A\nA cold Tuesday\n"},
        // A common year shortens February for its count; the next line still accepts the 29th.
        FilterCase{"TwentyNinthOfFebruaryAfterACommonYear", "1/1/1901\n2/29/1901\n",
                   "A cold Tuesday\nA cold Friday\n"},
        FilterCase{"CommandTailRules", "   1e1/5/1990\n", "A pleasant Friday\n"},
        FilterCase{"TextEndsAtNul", std::string("12/25/1990\0garbage\n", 19), "A cold Tuesday\n"},
        FilterCase{"TextEndsAtCarriageReturn", "12/25/1990\rX\n", "A cold Tuesday\n"},
        FilterCase{"LongLineThenGood", std::string(5000, '7') + "\n12/25/1990\n",
                   kNotice + "\nA cold Tuesday\n"},
        FilterCase{"LongLineStartingWithADate", "12/25/1990" + std::string(200, ' ') + "\n",
                   kNotice + "\n"},
        FilterCase{"FiveDigitYear", "12/25/19900\n", kNotice + "\n"},
        // Each of the next cases followed by a date, so that its line lies whole in a read with
        // 16 bytes from its start on, as most lines do.
        FilterCase{"BlanksBeforeADate", "   12/25/1990\r\n1/1/2024\n",
                   "A cold Tuesday\r\nA cold Sunday\n"},
        // What follows the year's digits: read past (blanks), ending its number at once, or a
        // part of it.
        FilterCase{"TailsThatLeaveTheDate", "1/5/1990am\n1/5/1990.\n1/5/1990\t\n1/1/2024\n",
                   "A cold Friday\nA cold Friday\nA cold Friday\nA cold Sunday\n"},
        FilterCase{"BlankInsideTheYear", "1/5/1990 5\n1/1/2024\n",
                   "A cold Monday\nA cold Sunday\n"},
        FilterCase{"TailThatMovesASeparator", "1/5/1990-\n1/1/2024\n",
                   kNotice + "\nA cold Sunday\n"},
        FilterCase{"TextLongerThanADate", "12/25/1990 monday\r\n1/1/2024\n",
                   kNotice + "\r\nA cold Sunday\n"},
        FilterCase{"TextShorterThanADate", "1/5/90\r\n1/1/2024\n", kNotice + "\r\nA cold Sunday\n"},
        FilterCase{"TwoKindsOfSeparator", "12/25-1990\n12-25/1990\n",
                   kNotice + "\n" + kNotice + "\n"}),
    [](const auto& param) { return std::string(param.param.name); });

struct CutCase {
  const char* name;
  std::string in;
  std::vector<std::size_t> cuts;
  std::string out;
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << testing::quoted(c.in); }
};

class LineFilterCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(LineFilterCutTest, ReadsNothingPastTheEndOfARead) {
  FakeInput input(GetParam().in);
  // A short read after a longer one leaves the longer one's bytes past its end in the buffer.
  input.cutInto(GetParam().cuts).mayWaitForMore();
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(runLineFilter(input, {"-", names}, report::LeapRule::own, out, errors),
            ExitCode::success);
  EXPECT_EQ(out.bytes(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, LineFilterCutTest,
    ::testing::Values(
        // The last line, a year short, ends where the line before left its last digit.
        CutCase{"ShortYearAfterAWholeDate",
                "12/25/1990\n12/25/199",
                {11, 9},
                "A cold Tuesday\nA cold Sunday\n"},
        // The last line ends where the line before left its CR LF.
        CutCase{"LastLineWhereACarriageReturnWas",
                "12/25/1990\r\n12/25/1990",
                {12, 10},
                "A cold Tuesday\r\nA cold Tuesday\n"},
        CutCase{"ShrinkingReads",
                "1/1/1990\n12/25/1990\r\n1/2/1990\n12/2/199\n12/25/19",
                {9, 12, 9, 9, 8},
                "A cold Monday\nA cold Tuesday\r\nA cold Tuesday\nA cold Friday\nA cold Sunday\n"},
        // What only looks like a plain date is read by the general rules, whatever the reads.
        CutCase{"DotsAreNoSeparator", "1.2.1990\n", {}, kNotice + "\n"},
        CutCase{"ThreeDigitMonth", "001/29/1990\n", {}, kNotice + "\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LineFilterGregorianTest, CountsByTheRuleGiven) {
  FakeInput input("12/23/2026\n");
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  runLineFilter(input, {"in", names}, report::LeapRule::gregorian, out, errors);
  EXPECT_EQ(out.bytes(), "A cold Wednesday\n");
}

// A coprocess gets each answer before the next line is waited for.
TEST(LineFilterStreamTest, HandsOverTheAnswersBeforeEveryReadThatMayWait) {
  testing::EventLog log;
  FakeInput input("12/25/1990\n13/1/1990\n");
  input.cutInto({11}).mayWaitForMore().logReadsTo(log);
  testing::FakeOutput out(&log);
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  runLineFilter(input, {"-", names}, report::LeapRule::own, out, errors);
  const std::vector<std::string> expected{"read", "flush A cold Tuesday\n", "read",
                                          "flush " + kNotice + "\n", "read"};
  EXPECT_EQ(log.events, expected);
}

// EISDIR, a directory given as FILE: glibc and the web's C library word it alike, EIO not.
TEST(LineFilterErrorTest, AReadErrorNamesTheFileAfterTheAnswersSoFar) {
  FakeInput input("12/25/1990\n1/1/20");
  input.failAtEnd(EISDIR);
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(runLineFilter(input, {"dates.txt", names}, report::LeapRule::own, out, errors),
            ExitCode::unusable);
  EXPECT_EQ(out.bytes(), "A cold Tuesday\n");
  EXPECT_TRUE(out.closed());
  EXPECT_EQ(errors.bytes(), "tolbrix: dates.txt: Is a directory\n");
}

TEST(LineFilterErrorTest, AnOutputThatCannotBeWrittenStopsTheReading) {
  testing::EventLog log;
  FakeInput input("12/25/1990\n12/25/1990\n");
  input.cutInto({11}).mayWaitForMore().logReadsTo(log);
  testing::FakeOutput out;
  out.failWith(ENOSPC);
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(runLineFilter(input, {"-", names}, report::LeapRule::own, out, errors),
            ExitCode::lowerLayerFailure);
  EXPECT_EQ(errors.bytes(), "tolbrix: write error: No space left on device\n");
  EXPECT_TRUE(log.events.empty()) << "read on after the output failed";
}

}  // namespace
}  // namespace tolbrix::frame
