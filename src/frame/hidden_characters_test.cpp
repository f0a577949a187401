/*
 * Tests hiddenInName in two ways. Two tables of chosen code points, one hidden and one shown, run
 * on every machine. A further test works out the expected answer for the whole code space from the
 * Unicode data files and compares it with the table; it is skipped where those files are absent or
 * of another version, and then the chosen code points are the remaining check.
 */
#include "frame/hidden_characters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tolbrix::frame {
namespace {

// One code point and its expected answer. The label becomes the test's name, so it must be unique
// within its suite and free of punctuation.
struct HiddenCase {
  const char* label;
  char32_t code;
  bool hidden;
  friend void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.label; }
};

class HiddenInNameTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenInNameTest, HidesWhatCannotBeSeenOrReordersTheLine) {
  EXPECT_EQ(hiddenInName(GetParam().code), GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Hidden, HiddenInNameTest,
    ::testing::Values(HiddenCase{"Null", U'\0', true}, HiddenCase{"C1Control", U'\u0085', true},
                      HiddenCase{"NoBreakSpace", U'\u00A0', true},
                      HiddenCase{"SoftHyphen", U'\u00AD', true},
                      HiddenCase{"Unassigned", U'\u0378', true},
                      HiddenCase{"HangulChoseongFiller", U'\u115F', true},
                      HiddenCase{"HangulJungseongFiller", U'\u1160', true},
                      HiddenCase{"ZeroWidthSpace", U'\u200B', true},
                      HiddenCase{"LeftToRightMark", U'\u200E', true},
                      HiddenCase{"LineSeparator", U'\u2028', true},
                      HiddenCase{"ParagraphSeparator", U'\u2029', true},
                      HiddenCase{"RightToLeftOverride", U'\u202E', true},
                      HiddenCase{"WordJoiner", U'\u2060', true},
                      HiddenCase{"RightToLeftIsolate", U'\u2067', true},
                      HiddenCase{"BlankBraillePattern", U'\u2800', true},
                      HiddenCase{"IdeographicSpace", U'\u3000', true},
                      HiddenCase{"HangulFiller", U'\u3164', true},
                      HiddenCase{"Surrogate", static_cast<char32_t>(0xD800), true},
                      HiddenCase{"PrivateUse", U'\uE000', true},
                      HiddenCase{"ByteOrderMark", U'\uFEFF', true},
                      HiddenCase{"HalfwidthHangulFiller", U'\uFFA0', true},
                      HiddenCase{"NonCharacter", U'\uFFFE', true},
                      HiddenCase{"ShorthandFormat", U'\U0001BCA0', true},
                      HiddenCase{"MusicalBeginBeam", U'\U0001D173', true},
                      HiddenCase{"NonCharacterPlane1", U'\U0001FFFE', true},
                      HiddenCase{"UnassignedPlane5", U'\U0005FFFF', true},
                      HiddenCase{"LanguageTag", U'\U000E0001', true},
                      HiddenCase{"TagLetter", U'\U000E0045', true},
                      HiddenCase{"PrivateUsePlane16", U'\U0010FFFD', true},
                      HiddenCase{"LastCodePoint", U'\U0010FFFF', true}),
    [](const auto& param) { return std::string(param.param.label); });

// Some rows sit right beside a hidden code point, to catch a range that reaches too far: U+2801
// follows the blank U+2800, and U+FFFD comes just before U+FFFE. The variation selectors are
// marks, which stay shown.
INSTANTIATE_TEST_SUITE_P(
    Shown, HiddenInNameTest,
    ::testing::Values(
        HiddenCase{"AsciiBlank", U' ', false}, HiddenCase{"Letter", U'a', false},
        HiddenCase{"Tilde", U'~', false}, HiddenCase{"Accent", U'\u00E9', false},
        HiddenCase{"CombiningAccent", U'\u0301', false},
        HiddenCase{"HebrewLetter", U'\u05D0', false}, HiddenCase{"ArabicDigit", U'\u0661', false},
        HiddenCase{"EnDash", U'\u2013', false}, HiddenCase{"Euro", U'\u20AC', false},
        HiddenCase{"BraillePattern", U'\u2801', false}, HiddenCase{"Ideograph", U'\u65E5', false},
        HiddenCase{"HangulSyllable", U'\uAC00', false},
        HiddenCase{"VariationSelector", U'\uFE0F', false},
        HiddenCase{"Replacement", U'\uFFFD', false}, HiddenCase{"Emoji", U'\U0001F600', false},
        HiddenCase{"IdeographPlane2", U'\U00020000', false},
        HiddenCase{"VariationSelectorPlane14", U'\U000E0100', false}),
    [](const auto& param) { return std::string(param.param.label); });

// Debian's unicode-data.
constexpr const char* kCategories = "/usr/share/unicode/extracted/DerivedGeneralCategory.txt";
constexpr const char* kProperties = "/usr/share/unicode/DerivedCoreProperties.txt";
// One past the last code point, 0x10FFFF, so it serves as both a size and a loop bound.
constexpr std::uint32_t kCodePoints = 0x110000;

// One parsed line. Both ends of the range belong to it, and a single code point has first equal to
// last.
struct DataLine {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::string value;    // between ';' and '#'
  std::string comment;  // after '#'
};

// A data line such as "0600..0605    ; Cf # [6] ARABIC NUMBER SIGN..": false for the others.
bool readDataLine(const std::string& line, DataLine& data) {
  const std::size_t semicolon = line.find(';');
  // The '#' test is needed besides the semicolon test, as a comment line may contain a semicolon
  // too.
  if (line.empty() || line[0] == '#' || semicolon == std::string::npos) return false;
  const std::string codes = line.substr(0, semicolon);
  const std::size_t dots = codes.find("..");
  // stoul stops at the first character that is no hex digit: "0600..0605" yields 0x600 here, and
  // the part after the dots yields 0x605, its trailing blanks ignored.
  data.first = static_cast<std::uint32_t>(std::stoul(codes, nullptr, 16));
  data.last = dots == std::string::npos
                  ? data.first
                  : static_cast<std::uint32_t>(std::stoul(codes.substr(dots + 2), nullptr, 16));
  const std::size_t hash = line.find('#', semicolon);
  // Without a '#' the count is still huge and substr cuts it at the end of the line. Reading
  // through the stream then strips the blanks around the value.
  std::istringstream value(line.substr(semicolon + 1, hash - semicolon - 1));
  value >> data.value;
  data.comment = hash == std::string::npos ? "" : line.substr(hash + 1);
  return true;
}

// The version named in the first line, "# DerivedGeneralCategory-15.0.0.txt".
std::string versionOf(const std::string& firstLine) {
  const std::size_t dash = firstLine.find('-');
  const std::size_t suffix = firstLine.rfind(".txt");
  // Ruling out a suffix before the dash keeps the unsigned length below from wrapping round.
  if (dash == std::string::npos || suffix == std::string::npos || suffix < dash) return "";
  return firstLine.substr(dash + 1, suffix - dash - 1);
}

// Every code point, from the data: hidden when its category is one that does not show, when it
// is a space but the ASCII one, or when it is ignorable by default without being a mark; and
// the blank braille pattern.
TEST(HiddenInNameDataTest, AgreesWithTheUnicodeDataForEveryCodePoint) {
  std::ifstream categories(kCategories);
  std::ifstream properties(kProperties);
  if (!categories || !properties) {
    GTEST_SKIP() << "the Unicode data is not installed (Debian: unicode-data)";
  }
  std::string line;
  // Takes the version line off the stream, so the loop below starts at the second line.
  std::getline(categories, line);
  if (versionOf(line) != hiddenCharactersVersion()) {
    GTEST_SKIP() << "the table is Unicode " << hiddenCharactersVersion() << ", the data here "
                 << versionOf(line) << ": write it again with src/frame/hidden_characters.awk";
  }
  std::vector<bool> hidden(kCodePoints, false);
  std::uint32_t listed = 0;
  DataLine data;
  while (std::getline(categories, line)) {
    if (!readDataLine(line, data)) continue;
    // Counts both ends: 0600..0605 adds 6.
    listed += data.last - data.first + 1;
    // The first letter C covers controls, formats, surrogates, private use and unassigned code
    // points together.
    const bool hides =
        data.value[0] == 'C' || data.value == "Zl" || data.value == "Zp" || data.value == "Zs";
    for (std::uint32_t c = data.first; c <= data.last; ++c) hidden[c] = hides;
  }
  // A gap in the data would leave entries at their initial false and blame the table for it, so
  // the test stops here if the sum is short.
  ASSERT_EQ(listed, kCodePoints) << "every code point has one category";
  while (std::getline(properties, line)) {
    if (!readDataLine(line, data) || data.value != "Default_Ignorable_Code_Point") continue;
    // In this file the comment starts with the category, as in "# Mn [16] VARIATION SELECTOR-1..",
    // so a first letter M tells a mark. That keeps U+FE0F shown, while the Hangul fillers, which
    // are letters, become hidden.
    const bool mark = data.comment.find_first_not_of(' ') != std::string::npos &&
                      data.comment[data.comment.find_first_not_of(' ')] == 'M';
    for (std::uint32_t c = data.first; c <= data.last && !mark; ++c) hidden[c] = true;
  }
  // These two must come after the passes above: the ASCII blank is a Zs and was just marked
  // hidden, and the blank braille pattern counts as a symbol, which neither pass hides.
  hidden[0x20] = false;
  hidden[0x2800] = true;
  int wrong = 0;
  // Stops after ten differences, so that a wrong range does not flood the log with thousands of
  // failures.
  for (std::uint32_t c = 0; c < kCodePoints && wrong < 10; ++c) {
    if (hiddenInName(static_cast<char32_t>(c)) != hidden[c]) {
      ADD_FAILURE() << "U+" << std::hex << std::uppercase << c << " should be "
                    << (hidden[c] ? "hidden" : "shown");
      ++wrong;
    }
  }
}

}  // namespace
}  // namespace tolbrix::frame
