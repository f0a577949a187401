/*
 * Checks against real shared objects that loadAlsaLibrary accepts a library only when every lookup
 * succeeds. The comma-separated names in TOLBRIX_ALSA_FUNCTIONS drive the parameterised test:
 * boundFunctions splits them, and stubWithout turns each into the path of a stub to load.
 */
#include "sound/alsa_library.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/sound_setup.h"

namespace tolbrix::sound {
namespace {

std::vector<std::string> boundFunctions() {
  std::vector<std::string> names;
  std::istringstream list(TOLBRIX_ALSA_FUNCTIONS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// For "snd_pcm_open" the file name is libalsa_stub_without_snd_pcm_open.so.
std::string stubWithout(const std::string& missing) {
  return std::string(TOLBRIX_ALSA_STUB_DIR) + "/libalsa_stub_without_" + missing + ".so";
}

TEST(LoadAlsaLibraryTest, ALibraryWithEveryFunctionIsUsed) {
  EXPECT_TRUE(
      loadAlsaLibrary((std::string(TOLBRIX_ALSA_STUB_DIR) + "/libalsa_stub_whole.so").c_str()));
}

class MissingFunctionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingFunctionTest, ALibraryLackingItIsNotUsed) {
  EXPECT_FALSE(loadAlsaLibrary(stubWithout(GetParam()).c_str())) << stubWithout(GetParam());
}

// The function name doubles as the test name, so the list may hold only letters, digits and
// underscores, with no duplicates.
INSTANTIATE_TEST_SUITE_P(Functions, MissingFunctionTest, ::testing::ValuesIn(boundFunctions()),
                         [](const auto& param) { return param.param; });

TEST(LoadAlsaLibraryTest, NoLibraryOrAnotherLibraryIsNotUsed) {
  EXPECT_FALSE(loadAlsaLibrary("libtolbrix-absent.so.2"));
  // The C library does open, so this one is turned down by the lookups, while the absent name
  // already fails at dlopen.
  EXPECT_FALSE(loadAlsaLibrary("libc.so.6"));
}

// The machine's own library, where it has one; CI sets TOLBRIX_REQUIRE_ALSA=1 so that its
// absence there is a failure, not a skip.
TEST(LoadAlsaLibraryTest, TheSystemsSoundLibraryHasEveryFunction) {
  if (const std::string why = testing::reasonToSkipWithoutSoundLibrary(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(loadAlsaLibrary().has_value()) << kAlsaLibraryName;
}

}  // namespace
}  // namespace tolbrix::sound
