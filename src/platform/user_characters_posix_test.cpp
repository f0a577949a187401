#include "platform/user_characters_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tolbrix::platform {
namespace {

using Form = frame::NameCharacters::Form;

// The locale's variables as a case sets them; those it leaves out are unset.
struct LocaleCase {
  const char* label;
  std::vector<std::pair<const char*, const char*>> variables;
  Form form;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.label; }
};

void setOnly(const std::vector<std::pair<const char*, const char*>>& variables) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
  for (const auto& [name, value] : variables) ::setenv(name, value, 1);
}

class UserLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(UserLocaleTest, GivesTheFormOfTheLocalesCharacterSet) {
  setOnly(GetParam().variables);
  UserCharacters characters;
  EXPECT_EQ(characters.form(), GetParam().form);
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << "the program's own locale changed";
}

INSTANTIATE_TEST_SUITE_P(
    Variables, UserLocaleTest,
    ::testing::Values(
        LocaleCase{"NoneSet", {}, Form::shellBytes},
        LocaleCase{"C", {{"LC_ALL", "C"}}, Form::shellBytes},
        LocaleCase{"Posix", {{"LANG", "POSIX"}}, Form::shellBytes},
        LocaleCase{"Utf8", {{"LC_ALL", "C.UTF-8"}}, Form::shellUtf8},
        LocaleCase{"Utf8SpeltAsDebianDoes", {{"LC_ALL", "C.utf8"}}, Form::shellUtf8},
        LocaleCase{"LangAlone", {{"LANG", "C.UTF-8"}}, Form::shellUtf8},
        LocaleCase{
            "CharacterTypesOverLang", {{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}, Form::shellUtf8},
        LocaleCase{"AllOverEveryOther",
                   {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C.UTF-8"}, {"LC_ALL", "C"}},
                   Form::shellBytes},
        LocaleCase{"EmptyAllIsUnset", {{"LC_ALL", ""}, {"LANG", "C.UTF-8"}}, Form::shellUtf8},
        LocaleCase{"MessagesAreNotCharacters", {{"LC_MESSAGES", "C.UTF-8"}}, Form::shellBytes},
        LocaleCase{"NotInstalled", {{"LC_ALL", "xx_XX.UTF-8"}}, Form::shellBytes}),
    [](const auto& param) { return std::string(param.param.label); });

struct PrintCase {
  const char* label;
  char32_t character;
  bool printable;
  friend void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.label; }
};

class Utf8PrintableTest : public ::testing::TestWithParam<PrintCase> {};

// What glibc's iswprint says in C.UTF-8, less what cannot be seen or reorders the line.
TEST_P(Utf8PrintableTest, IsWhatTheLocaleShowsAndCanBeSeen) {
  setOnly({{"LC_ALL", "C.UTF-8"}});
  UserCharacters characters;
  ASSERT_EQ(characters.form(), Form::shellUtf8);
  EXPECT_EQ(characters.printable(GetParam().character), GetParam().printable);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8PrintableTest,
    ::testing::Values(
        PrintCase{"Accent", U'\u00E9', true}, PrintCase{"Ideograph", U'\u65E5', true},
        PrintCase{"Emoji", U'\U0001F600', true}, PrintCase{"CombiningAccent", U'\u0301', true},
        PrintCase{"HebrewLetter", U'\u05D0', true}, PrintCase{"NoBreakSpace", U'\u00A0', false},
        PrintCase{"SoftHyphen", U'\u00AD', false}, PrintCase{"ZeroWidthSpace", U'\u200B', false},
        PrintCase{"WordJoiner", U'\u2060', false},
        PrintCase{"RightToLeftOverride", U'\u202E', false},
        PrintCase{"IdeographicSpace", U'\u3000', false},
        PrintCase{"HangulFiller", U'\u3164', false}, PrintCase{"ByteOrderMark", U'\uFEFF', false},
        PrintCase{"PrivateUse", U'\uE000', false}, PrintCase{"TagLetter", U'\U000E0045', false},
        PrintCase{"C1Control", U'\u0085', false}, PrintCase{"Unassigned", U'\u0378', false},
        PrintCase{"LineSeparator", U'\u2028', false}, PrintCase{"NonCharacter", U'\uFFFE', false}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(CLocalePrintableTest, NothingBeyondAsciiPrints) {
  setOnly({{"LC_ALL", "C"}});
  UserCharacters characters;
  ASSERT_EQ(characters.form(), Form::shellBytes);
  EXPECT_FALSE(characters.printable(U'\u00E9'));
}

}  // namespace
}  // namespace tolbrix::platform
