/*
 * Checks which form UserCharacters picks for a set of locale variables, and which characters it
 * then calls printable. The variables belong to the whole process and are not put back, so each
 * test sets its own through setOnly before it asks. UserCharacters reads them at the first form()
 * and keeps the answer, which is why each case makes a new object. The UTF-8 cases need a system
 * that provides C.UTF-8.
 */
#include "platform/user_characters_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "testing/printable_characters.h"

namespace tolbrix::platform {
namespace {

using Form = frame::NameCharacters::Form;
using testing::PrintCase;

// The locale's variables as a case sets them; those it leaves out are unset.
struct LocaleCase {
  const char* label;
  std::vector<std::pair<const char*, const char*>> variables;
  Form form;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.label; }
};

void setOnly(const std::vector<std::pair<const char*, const char*>>& variables) {
  // Cleared first because a variable inherited from the shell could override the case: a leftover
  // LC_ALL=C would turn LangAlone into shellBytes.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
  for (const auto& [name, value] : variables) ::setenv(name, value, 1);
}

class UserLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(UserLocaleTest, GivesTheFormOfTheLocalesCharacterSet) {
  setOnly(GetParam().variables);
  UserCharacters characters;
  EXPECT_EQ(characters.form(), GetParam().form);
  // Called with a null pointer, setlocale only reports the current locale and changes nothing.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C") << "the program's own locale changed";
}

// For character types LC_ALL goes before LC_CTYPE, and that before LANG. Both spellings of the
// UTF-8 locale pass because the code compares the reported codeset, not the locale's name.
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

class Utf8PrintableTest : public ::testing::TestWithParam<PrintCase> {};

// What glibc's iswprint says in C.UTF-8, less what cannot be seen or reorders the line.
TEST_P(Utf8PrintableTest, IsWhatTheLocaleShowsAndCanBeSeen) {
  setOnly({{"LC_ALL", "C.UTF-8"}});
  UserCharacters characters;
  // This call is also what loads the locale: printable() does not read it and answers false for
  // every character until form() has run.
  ASSERT_EQ(characters.form(), Form::shellUtf8);
  EXPECT_EQ(characters.printable(GetParam().character), GetParam().printable);
}

// A false can come from either check in printable(), the list of hidden characters or iswprint_l;
// a true needs both to agree.
INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8PrintableTest,
    ::testing::ValuesIn(testing::printCasesWith({{"HebrewLetter", U'\u05D0', true},
                                                 {"SoftHyphen", U'\u00AD', false},
                                                 {"WordJoiner", U'\u2060', false},
                                                 {"ByteOrderMark", U'\uFEFF', false},
                                                 {"PrivateUse", U'\uE000', false}})),
    [](const auto& param) { return std::string(param.param.label); });

TEST(CLocalePrintableTest, NothingBeyondAsciiPrints) {
  setOnly({{"LC_ALL", "C"}});
  UserCharacters characters;
  ASSERT_EQ(characters.form(), Form::shellBytes);
  // No locale object is kept for shellBytes, so the answer is false before iswprint_l is reached.
  EXPECT_FALSE(characters.printable(U'\u00E9'));
}

}  // namespace
}  // namespace tolbrix::platform
