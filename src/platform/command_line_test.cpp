/*
 * Runs commandTail over a table of argument lists, each compared with the exact tail, and once
 * over a word too long to fit. The table feeds one test body, so a new rule of joining or cutting
 * needs only another row. Bytes are compared as they are, including a tab and one above 127.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolbrix::platform {
namespace {

struct TailCase {
  std::vector<const char*> arguments;
  std::string tail;
};

void PrintTo(const TailCase& c, std::ostream* os) {
  *os << '"' << c.tail << '"';
}

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, JoinsTheWordsAsOneCommandLine) {
  EXPECT_EQ(commandTail(GetParam().arguments), GetParam().tail);
}

// Only leading blanks go: the trailing blank and the leading tab stay. An empty first word joins
// to " 12/25/1990", whose blank is then dropped.
INSTANTIATE_TEST_SUITE_P(Tails, CommandTailTest,
                         ::testing::Values(TailCase{{}, ""}, TailCase{{"12/25/1990"}, "12/25/1990"},
                                           TailCase{{" 12/25/1990"}, "12/25/1990"},
                                           TailCase{{"  1e1/5/1990"}, "1E1/5/1990"},
                                           TailCase{{"12/25/1990 "}, "12/25/1990 "},
                                           TailCase{{"\t12/25/90"}, "\t12/25/90"},
                                           TailCase{{"1/5/90", "x"}, "1/5/90 X"},
                                           TailCase{{"1", "2/5/1990"}, "1 2/5/1990"},
                                           TailCase{{"", "12/25/1990"}, "12/25/1990"},
                                           TailCase{{"12/25\r/1990"}, "12/25"},
                                           TailCase{{"&hc/5/abcd\xe9"}, "&HC/5/ABCD\xe9"}));

TEST(CommandTailTest, HoldsAtMost126Characters) {
  const std::string longWord(300, '7');
  const std::vector<const char*> arguments{longWord.c_str()};
  EXPECT_EQ(commandTail(arguments), std::string(126, '7'));
}

}  // namespace
}  // namespace tolbrix::platform
