/*
 * Checks how a command tail is built by its two routes: words joined with blanks, and pieces of an
 * input line. The same text is fed in whole, cut in two or byte by byte, and must come out the
 * same, which covers the state a tail carries between calls: its size and whether its end has been
 * seen.
 */
#include "report/command_tail.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/printable.h"

namespace tolbrix::report {
namespace {

struct TailCase {
  std::vector<const char*> words;
  std::string dateArgument;
  friend void PrintTo(const TailCase& c, std::ostream* os) {
    *os << "words";
    for (const char* word : c.words) *os << " " << testing::quoted(word);
  }
};

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, JoinsTheWordsAsOneCommandLine) {
  EXPECT_EQ(commandTail(GetParam().words).dateArgument(), GetParam().dateArgument);
}

// The joining blank follows the same rules as the words: after an empty first word it is still a
// leading blank and is dropped, but between 12/25 and a CR it has been kept before the CR ends the
// text.
INSTANTIATE_TEST_SUITE_P(Tails, CommandTailTest,
                         ::testing::Values(TailCase{{}, ""}, TailCase{{"12/25/1990"}, "12/25/1990"},
                                           TailCase{{" 12/25/1990"}, "12/25/1990"},
                                           TailCase{{"  1e1/5/1990"}, "1e1/5/1990"},
                                           TailCase{{"12/25/1990 "}, "12/25/1990 "},
                                           TailCase{{"\t12/25/90"}, "\t12/25/90"},
                                           TailCase{{"1/5/90", "x"}, "1/5/90 x"},
                                           TailCase{{"1", "2/5/1990"}, "1 2/5/1990"},
                                           TailCase{{"", "12/25/1990"}, "12/25/1990"},
                                           TailCase{{" ", " ", "7"}, "7"},
                                           TailCase{{"12/25\r/1990"}, "12/25"},
                                           TailCase{{"12/25", "\r", "1990"}, "12/25 "},
                                           TailCase{{"&hc/5/abcd\xe9"}, "&hc/5/abcd\xe9"}));

TEST(CommandTailTest, HoldsAtMost126CharactersAfterTheLeadingBlanks) {
  // The 500 blanks use up none of the room, so 126 of the 300 sevens remain.
  const std::string word = std::string(500, ' ') + std::string(300, '7');
  const std::vector<const char*> words{word.c_str()};
  EXPECT_EQ(commandTail(words).dateArgument(), std::string(kMaxTailLength, '7'));
}

// A line read in blocks arrives in pieces that may split anywhere.
TEST(CommandTailTest, ThePiecesOfOneTextGiveWhatTheWholeGives) {
  const std::string line = "   1e1/5/1990 \tX\ry";
  for (std::size_t cut = 0; cut <= line.size(); ++cut) {
    CommandTail command;
    command.append(std::string_view(line).substr(0, cut));
    // With a cut inside the three blanks the tail is still empty here, so the rest of them are
    // dropped too; with a cut just after the CR, the y must still be left out.
    command.append(std::string_view(line).substr(cut));
    EXPECT_EQ(command.dateArgument(), "1e1/5/1990 \tX") << "cut at " << cut;
  }
}

// A line is read eight bytes at a time where the block holds enough of it, a byte at a time
// elsewhere: both must keep the same text and find the same line end.
TEST(CommandTailTest, ALineReadWholeGivesWhatItsBytesOneByOneGive) {
  // Holds no line feed, so the one added to each text is the line's first. NUL is added apart
  // because it would end the literal.
  std::string alphabet = "azAZ09/- \t\r`{@[\x7F\x80\xC1\xE1\xFA\xFF";
  alphabet += '\0';
  // Control characters on either side of the ends, which are found among them.
  alphabet += "\x01\x0B\x0C\x0E";
  std::mt19937 random(1990);
  for (int line = 0; line < 20000; ++line) {
    std::string text(random() % 70, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    // The bytes after the line feed leave a full 16-byte window even when the text is empty or all
    // blanks.
    const std::string piece = text + "\n" + std::string(40, 'x');
    CommandTail whole;
    const std::size_t wholeLength = whole.appendLine(piece);
    CommandTail byBytes;
    // A one-byte piece is too short for the window, so it takes the byte loop; appendLine returns
    // 0 at the line feed, which stops the count there.
    std::size_t length = 0;
    while (length < piece.size() && byBytes.appendLine(piece.substr(length, 1)) == 1) ++length;
    ASSERT_EQ(wholeLength, length) << testing::quoted(text);
    ASSERT_EQ(whole.dateArgument(), byBytes.dateArgument()) << testing::quoted(text);
  }
}

TEST(CommandTailTest, ClearStartsANewText) {
  CommandTail command;
  command.append("12/25\r/1990");
  // Must reset the end as well as the size, or the next append would keep nothing.
  command.clear();
  command.append("  1/5/90");
  EXPECT_EQ(command.dateArgument(), "1/5/90");
}

}  // namespace
}  // namespace tolbrix::report
