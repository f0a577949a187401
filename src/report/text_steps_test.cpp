#include "report/text_steps.h"

#include <gtest/gtest.h>

#include "report/run_time_error.h"

namespace tolbrix::report {
namespace {

TEST(FindFromTest, CountsPositionsFromOne) {
  EXPECT_EQ(findFrom(1, "12/25/1990", '/'), 3);
  EXPECT_EQ(findFrom(4, "12/25/1990", '/'), 6);
  EXPECT_EQ(findFrom(3, "12/25/1990", '/'), 3);
  EXPECT_EQ(findFrom(7, "12/25/1990", '/'), 0);
  EXPECT_EQ(findFrom(11, "12/25/1990", '/'), 0);
  EXPECT_EQ(findFrom(1, "", '/'), 0);
}

TEST(MidTextTest, TakesAtMostCountCharacters) {
  EXPECT_EQ(midText("12/25/1990", 4, 2), "25");
  EXPECT_EQ(midText("12/25/1990", 10, 2), "0");
  EXPECT_EQ(midText("12/25/1990", 11, 2), "");
  EXPECT_EQ(midText("12/25/1990", 2, 0), "");
}

TEST(RightTextTest, TakesTheLastCountCharacters) {
  EXPECT_EQ(rightText("12/25/1990", 4), "1990");
  EXPECT_EQ(rightText("12/25/1990", 0), "");
  EXPECT_EQ(rightText("12/25/1990", 10), "12/25/1990");
  EXPECT_EQ(rightText("12/25/1990", 99), "12/25/1990");
}

struct IllegalCall {
  const char* name;
  void (*call)();
};

class IllegalFunctionCallTest : public ::testing::TestWithParam<IllegalCall> {};

TEST_P(IllegalFunctionCallTest, RaisesFive) {
  try {
    GetParam().call();
    FAIL() << GetParam().name;
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, RunTimeErrorNumber::illegalFunctionCall);
  }
}

INSTANTIATE_TEST_SUITE_P(
    NegativeCountsAndStarts, IllegalFunctionCallTest,
    ::testing::Values(IllegalCall{"findFrom start 0", [] { (void)findFrom(0, "ab", 'a'); }},
                      IllegalCall{"midText start 0", [] { (void)midText("ab", 0, 1); }},
                      IllegalCall{"midText count -1", [] { (void)midText("ab", 1, -1); }},
                      IllegalCall{"rightText count -1", [] { (void)rightText("ab", -1); }}),
    [](const auto& param) {
      std::string name = param.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace tolbrix::report
