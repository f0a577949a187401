#include "sound/alsa_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tolbrix::sound {
namespace {

std::vector<std::string> boundFunctions() {
  std::vector<std::string> names;
  std::istringstream list(TOLBRIX_ALSA_FUNCTIONS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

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

INSTANTIATE_TEST_SUITE_P(Functions, MissingFunctionTest, ::testing::ValuesIn(boundFunctions()),
                         [](const auto& param) { return param.param; });

TEST(LoadAlsaLibraryTest, NoLibraryOrAnotherLibraryIsNotUsed) {
  EXPECT_FALSE(loadAlsaLibrary("libtolbrix-absent.so.2"));
  EXPECT_FALSE(loadAlsaLibrary("libc.so.6"));
}

// The machine's own library, where it has one; CI sets TOLBRIX_REQUIRE_ALSA=1 so that its
// absence there is a failure, not a skip.
TEST(LoadAlsaLibraryTest, TheSystemsSoundLibraryHasEveryFunction) {
  const bool present = loadAlsaLibrary().has_value();
  if (!present && std::getenv("TOLBRIX_REQUIRE_ALSA") == nullptr) {
    GTEST_SKIP() << kAlsaLibraryName << " is not installed (Debian: libasound2)";
  }
  EXPECT_TRUE(present) << kAlsaLibraryName;
}

}  // namespace
}  // namespace tolbrix::sound
