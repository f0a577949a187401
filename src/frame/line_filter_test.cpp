#include "frame/line_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "frame/plain_form.h"
#include "testing/fakes.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

// An input handing over its bytes in blocks of at most `block`, failing with `error` at the end
// when that is set; the log sees each read.
class FakeInput final : public ByteInput {
 public:
  FakeInput(std::string bytes, std::size_t block, bool mayWait = false, int error = 0,
            testing::EventLog* log = nullptr)
      : bytes_(std::move(bytes)), block_(block), mayWait_(mayWait), error_(error), log_(log) {}

  long read(std::span<char> buffer, int& error) override {
    if (log_ != nullptr) log_->add("read");
    if (at_ == bytes_.size() && error_ != 0) {
      error = error_;
      return -1;
    }
    const std::size_t count = std::min({block_, buffer.size(), bytes_.size() - at_});
    std::memcpy(buffer.data(), bytes_.data() + at_, count);
    at_ += count;
    return static_cast<long>(count);
  }
  [[nodiscard]] bool mayWait() const override { return mayWait_; }
  [[nodiscard]] OwnOutput readsOwnOutput() const override { return OwnOutput::no; }

 private:
  std::string bytes_;
  std::size_t block_;
  bool mayWait_;
  int error_;
  testing::EventLog* log_;
  std::size_t at_ = 0;
};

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
    FakeInput input(GetParam().in, block);
    testing::FakeOutput out;
    testing::FakeOutput errors;
    testing::FakeNameCharacters names;
    EXPECT_EQ(runLineFilter(input, {"in", names}, report::LeapRule::own, plainForm(), out, errors),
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
        FilterCase{"TwoKindsOfSeparator", "12/25-1990\n12-25/1990\n",
                   kNotice + "\n" + kNotice + "\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LineFilterGregorianTest, CountsByTheRuleGiven) {
  FakeInput input("12/23/2026\n", 64);
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  runLineFilter(input, {"in", names}, report::LeapRule::gregorian, plainForm(), out, errors);
  EXPECT_EQ(out.bytes(), "A cold Wednesday\n");
}

// Another form of output: a mark of a chosen length, then the month and weekday, and the day and
// year unless the form says its answers follow from month and weekday alone.
class MarkedForm final : public report::AnswerForm {
 public:
  MarkedForm(std::size_t mark, bool byMonthAndWeekday)
      : mark_(mark, '*'), byMonthAndWeekday_(byMonthAndWeekday) {}

  void render(const report::DateAnswer& answer, report::TextSink& out) const override {
    out.printText(mark_);
    switch (answer.kind) {
      case report::DateAnswer::Kind::sentence:
        out.printText(std::to_string(answer.date.month));
        out.printText(" ");
        out.printText(answer.weekdayName());
        if (byMonthAndWeekday_) return;
        out.printText(" ");
        out.printText(std::to_string(answer.date.day));
        out.printText(" ");
        return out.printText(std::to_string(answer.date.year));
      case report::DateAnswer::Kind::badDate:
        return out.printText("bad");
      case report::DateAnswer::Kind::runTimeError:
        out.printText("error ");
        return out.printText(std::to_string(static_cast<int>(answer.error.error)));
    }
  }
  [[nodiscard]] bool answersByMonthAndWeekday() const override { return byMonthAndWeekday_; }

 private:
  std::string mark_;
  bool byMonthAndWeekday_;
};

struct FormCase {
  const char* name;
  std::size_t mark;
  bool byMonthAndWeekday;
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class LineFilterFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(LineFilterFormTest, WritesEachAnswerWholeInTheFormGiven) {
  const FormCase& c = GetParam();
  const MarkedForm form(c.mark, c.byMonthAndWeekday);
  for (const std::size_t block : {std::size_t{7}, std::size_t{1} << 20}) {
    FakeInput input("12/25/1990\n 1e1-5-1990\r\n13/1/1990\n1/1/32768", block);
    testing::FakeOutput out;
    testing::FakeOutput errors;
    testing::FakeNameCharacters names;
    EXPECT_EQ(runLineFilter(input, {"in", names}, report::LeapRule::own, form, out, errors),
              ExitCode::success);
    const std::string mark(c.mark, '*');
    std::string expected = mark;
    expected.append("12 Tuesday").append(c.byMonthAndWeekday ? "" : " 25 1990").append("\n");
    expected.append(mark).append("10 Friday").append(c.byMonthAndWeekday ? "" : " 5 1990");
    expected.append("\r\n").append(mark).append("bad\n").append(mark).append("error 6\n");
    EXPECT_EQ(out.bytes(), expected) << "blocks of " << block;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LineFilterFormTest,
    ::testing::Values(
        // Each date its own answer: none may come from answers rendered ahead.
        FormCase{"ByTheWholeDate", 0, false},
        // Longer than any answer of the plain form, and than the filter's buffer.
        FormCase{"LongerThanAPlainAnswer", 200, false},
        FormCase{"LongerThanTheFiltersBuffer", std::size_t{70} * 1024, false},
        // Answers that could be rendered ahead, but do not fit the room for one.
        FormCase{"ByMonthAndWeekdayButLong", 100, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A coprocess gets each answer before the next line is waited for.
TEST(LineFilterStreamTest, HandsOverTheAnswersBeforeEveryReadThatMayWait) {
  testing::EventLog log;
  FakeInput input("12/25/1990\n13/1/1990\n", 11, true, 0, &log);
  testing::FakeOutput out(&log);
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  runLineFilter(input, {"-", names}, report::LeapRule::own, plainForm(), out, errors);
  const std::vector<std::string> expected{"read", "flush A cold Tuesday\n", "read",
                                          "flush " + kNotice + "\n", "read"};
  EXPECT_EQ(log.events, expected);
}

// EISDIR, a directory given as FILE: glibc and the web's C library word it alike, EIO not.
TEST(LineFilterErrorTest, AReadErrorNamesTheFileAfterTheAnswersSoFar) {
  FakeInput input("12/25/1990\n1/1/20", 64, false, EISDIR);
  testing::FakeOutput out;
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(
      runLineFilter(input, {"dates.txt", names}, report::LeapRule::own, plainForm(), out, errors),
      ExitCode::unusable);
  EXPECT_EQ(out.bytes(), "A cold Tuesday\n");
  EXPECT_TRUE(out.closed());
  EXPECT_EQ(errors.bytes(), "tolbrix: dates.txt: Is a directory\n");
}

TEST(LineFilterErrorTest, AnOutputThatCannotBeWrittenStopsTheReading) {
  testing::EventLog log;
  FakeInput input("12/25/1990\n12/25/1990\n", 11, true, 0, &log);
  testing::FakeOutput out;
  out.failWith(ENOSPC);
  testing::FakeOutput errors;
  testing::FakeNameCharacters names;
  EXPECT_EQ(runLineFilter(input, {"-", names}, report::LeapRule::own, plainForm(), out, errors),
            ExitCode::lowerLayerFailure);
  EXPECT_EQ(errors.bytes(), "tolbrix: write error: No space left on device\n");
  EXPECT_TRUE(log.events.empty()) << "read on after the output failed";
}

}  // namespace
}  // namespace tolbrix::frame
