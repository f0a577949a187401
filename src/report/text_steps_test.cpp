/*
 * Checks the search and slicing steps on one sample date, then their refusal of bad numbers. The
 * plain tests cover legal calls, including those that reach or pass the end of the text. The
 * parameterized test runs a table of illegal calls, each of which must leave its error and call
 * site in a fresh fault.
 */
#include "report/text_steps.h"

#include <gtest/gtest.h>

#include "report/fault.h"

namespace tolbrix::report {
namespace {

// Shared by all calls, as the illegal-call test compares the raised site with it.
constexpr CallSite kSite{0x0001, 0x0029};

TEST(FindFromTest, CountsPositionsFromOne) {
  Fault fault;
  EXPECT_EQ(findFrom(1, "12/25/1990", '/', kSite, fault), 3);
  EXPECT_EQ(findFrom(4, "12/25/1990", '/', kSite, fault), 6);
  EXPECT_EQ(findFrom(3, "12/25/1990", '/', kSite, fault), 3);
  EXPECT_EQ(findFrom(7, "12/25/1990", '/', kSite, fault), 0);
  // Position 11 is one past the last character: still a legal start, with nothing left to find.
  EXPECT_EQ(findFrom(11, "12/25/1990", '/', kSite, fault), 0);
  EXPECT_EQ(findFrom(1, "", '/', kSite, fault), 0);
}

TEST(MidTextTest, TakesAtMostCountCharacters) {
  Fault fault;
  EXPECT_EQ(midText("12/25/1990", 4, 2, kSite, fault), "25");
  EXPECT_EQ(midText("12/25/1990", 10, 2, kSite, fault), "0");
  EXPECT_EQ(midText("12/25/1990", 11, 2, kSite, fault), "");
  EXPECT_EQ(midText("12/25/1990", 2, 0, kSite, fault), "");
}

TEST(RightTextTest, TakesTheLastCountCharacters) {
  Fault fault;
  EXPECT_EQ(rightText("12/25/1990", 4, kSite, fault), "1990");
  EXPECT_EQ(rightText("12/25/1990", 0, kSite, fault), "");
  EXPECT_EQ(rightText("12/25/1990", 10, kSite, fault), "12/25/1990");
  EXPECT_EQ(rightText("12/25/1990", 99, kSite, fault), "12/25/1990");
  // The four calls share one fault, so this single check covers them all, the zero count and the
  // oversized one included.
  EXPECT_FALSE(fault);
}

// The call is a plain function pointer, so the lambdas in the table cannot capture; they reach
// kSite because it is a namespace constant.
struct IllegalCall {
  const char* name;
  void (*call)(Fault& fault);
  friend void PrintTo(const IllegalCall& c, std::ostream* os) { *os << c.name; }
};

class IllegalFunctionCallTest : public ::testing::TestWithParam<IllegalCall> {};

TEST_P(IllegalFunctionCallTest, RaisesFive) {
  Fault fault;
  GetParam().call(fault);
  // Must stop the test on failure, because the next lines dereference the raised error.
  ASSERT_TRUE(fault) << GetParam().name;
  EXPECT_EQ(fault.raised()->error, RunTimeError::illegalFunctionCall);
  EXPECT_EQ(fault.raised()->site, kSite);
}

INSTANTIATE_TEST_SUITE_P(
    NegativeCountsAndStarts, IllegalFunctionCallTest,
    ::testing::Values(IllegalCall{"findFrom start 0",
                                  [](Fault& fault) { (void)findFrom(0, "ab", 'a', kSite, fault); }},
                      IllegalCall{"midText start 0",
                                  [](Fault& fault) { (void)midText("ab", 0, 1, kSite, fault); }},
                      IllegalCall{"midText count -1",
                                  [](Fault& fault) { (void)midText("ab", 1, -1, kSite, fault); }},
                      IllegalCall{"rightText count -1",
                                  [](Fault& fault) { (void)rightText("ab", -1, kSite, fault); }}),
    [](const auto& param) {
      // GoogleTest accepts only letters, digits and underscores here, and names must stay unique:
      // "midText count -1" becomes "midText_count__1".
      std::string name = param.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace tolbrix::report
