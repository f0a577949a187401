#include "platform/user_characters_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace tolbrix::platform {
namespace {

using Form = frame::NameCharacters::Form;

TEST(UserCharactersTest, NamesAreShownForPowerShell) {
  UserCharacters characters;
  EXPECT_EQ(characters.form(), Form::powerShell);
}

struct PrintCase {
  const char* label;
  char32_t character;
  bool printable;
  friend void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.label; }
};

class WindowsPrintableTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(WindowsPrintableTest, IsWhatCanBeSeenAndWindowsDefinesAsNeitherControlNorBlank) {
  UserCharacters characters;
  EXPECT_EQ(characters.printable(GetParam().character), GetParam().printable);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, WindowsPrintableTest,
    ::testing::Values(
        PrintCase{"Accent", U'\u00E9', true}, PrintCase{"Ideograph", U'\u65E5', true},
        PrintCase{"CombiningAccent", U'\u0301', true}, PrintCase{"Emoji", U'\U0001F600', true},
        PrintCase{"C1Control", U'\u0085', false}, PrintCase{"NoBreakSpace", U'\u00A0', false},
        PrintCase{"IdeographicSpace", U'\u3000', false},
        PrintCase{"LineSeparator", U'\u2028', false},
        PrintCase{"RightToLeftOverride", U'\u202E', false},
        PrintCase{"Unassigned", U'\u0378', false}, PrintCase{"NonCharacter", U'\uFFFE', false},
        PrintCase{"ZeroWidthSpace", U'\u200B', false}, PrintCase{"HangulFiller", U'\u3164', false},
        PrintCase{"IdeographPlane2", U'\U00020000', true},
        PrintCase{"MusicalNote", U'\U0001D11E', true}, PrintCase{"TagLetter", U'\U000E0045', false},
        PrintCase{"NonCharacterPlane1", U'\U0001FFFE', false},
        PrintCase{"UnassignedPlane5", U'\U0005FFFF', false},
        PrintCase{"LastCodePoint", U'\U0010FFFF', false},
        PrintCase{"ShorthandFormat", U'\U0001BCA0', false},
        PrintCase{"MusicalBeginBeam", U'\U0001D173', false}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace tolbrix::platform
