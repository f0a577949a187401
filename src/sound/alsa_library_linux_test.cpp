#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/alsa_device_linux.h"
#include "testing/posix/sound_setup.h"

namespace tolbrix::sound {
namespace {

// A library that has every function but `missing`, and notes what was looked up.
std::string missing;
std::vector<std::string> looked;
int anyFunction = 0;

void* lookup(void* /*library*/, const char* name) {
  looked.emplace_back(name);
  return name == missing ? nullptr : &anyFunction;
}

std::vector<std::string> boundFunctions() {
  missing.clear();
  looked.clear();
  bindAlsaLibrary(nullptr, &lookup);
  return looked;
}

TEST(BindAlsaLibraryTest, ALibraryWithEveryFunctionIsUsed) {
  missing.clear();
  EXPECT_TRUE(bindAlsaLibrary(nullptr, &lookup).has_value());
}

class MissingFunctionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingFunctionTest, ALibraryLackingItIsNotUsed) {
  missing = GetParam();
  EXPECT_FALSE(bindAlsaLibrary(nullptr, &lookup).has_value());
}

INSTANTIATE_TEST_SUITE_P(Functions, MissingFunctionTest, ::testing::ValuesIn(boundFunctions()),
                         [](const auto& param) { return param.param; });

TEST(LoadAlsaLibraryTest, TheStandInWithEveryFunctionIsLoaded) {
  EXPECT_TRUE(loadAlsaLibrary(TOLBRIX_ALSA_STUB).has_value());
}

TEST(LoadAlsaLibraryTest, NoLibraryOrAnotherLibraryIsNotUsed) {
  EXPECT_FALSE(loadAlsaLibrary("libtolbrix-absent.so.2"));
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
