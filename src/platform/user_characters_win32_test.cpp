/*
 * Pins the form names are shown in, then runs printable over a table of characters, one test for
 * each, so that a failure names its character.
 */
#include "platform/user_characters_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/printable_characters.h"

namespace tolbrix::platform {
namespace {

using Form = frame::NameCharacters::Form;
using testing::PrintCase;

TEST(UserCharactersTest, NamesAreShownForPowerShell) {
  UserCharacters characters;
  EXPECT_EQ(characters.form(), Form::powerShell);
}

class WindowsPrintableTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(WindowsPrintableTest, IsWhatCanBeSeenAndWindowsDefinesAsNeitherControlNorBlank) {
  UserCharacters characters;
  EXPECT_EQ(characters.printable(GetParam().character), GetParam().printable);
}

// The characters listed here lie above 0xFFFF, where printable returns before it asks
// GetStringTypeW, so each result rests on frame::hiddenInName alone: U+20000 must not be hidden
// (true), U+5FFFF must be (false). Labels become test names, so keep them unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Characters, WindowsPrintableTest,
    ::testing::ValuesIn(testing::printCasesWith({{"IdeographPlane2", U'\U00020000', true},
                                                 {"MusicalNote", U'\U0001D11E', true},
                                                 {"NonCharacterPlane1", U'\U0001FFFE', false},
                                                 {"UnassignedPlane5", U'\U0005FFFF', false},
                                                 {"LastCodePoint", U'\U0010FFFF', false},
                                                 {"ShorthandFormat", U'\U0001BCA0', false},
                                                 {"MusicalBeginBeam", U'\U0001D173', false}})),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace tolbrix::platform
