/*
 * Checks that binding is all or nothing: a fake lookup finds every name but the one in a shared
 * string, which each binding test sets first. The last test loads the real winmm.dll instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/wave_device_win32.h"

namespace tolbrix::sound {
namespace {

// A library lacking any one function is not used.
std::string missing;
// Only its address matters, as a result that is not null; binding stores it and never calls it.
int anyFunction = 0;
FARPROC WINAPI lookup(HMODULE /*library*/, LPCSTR name) {
  return name == missing ? nullptr : reinterpret_cast<FARPROC>(&anyFunction);
}

class MissingWaveFunctionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingWaveFunctionTest, ALibraryLackingItIsNotUsed) {
  missing = GetParam();
  EXPECT_FALSE(bindWaveLibrary(nullptr, &lookup).has_value());
}

// The function's name doubles as the test's suffix, which gtest accepts because each is unique and
// made of letters.
INSTANTIATE_TEST_SUITE_P(Functions, MissingWaveFunctionTest,
                         ::testing::Values("waveOutOpen", "waveOutPrepareHeader", "waveOutWrite",
                                           "waveOutUnprepareHeader", "waveOutReset",
                                           "waveOutClose"),
                         [](const auto& param) { return param.param; });

TEST(BindWaveLibraryTest, ALibraryWithEveryFunctionIsUsed) {
  // A test run earlier in the same process may have left a name here, and binding would then fail.
  missing.clear();
  EXPECT_TRUE(bindWaveLibrary(nullptr, &lookup).has_value());
}

TEST(LoadWaveLibraryTest, TheSystemsWaveLibraryHasEveryFunction) {
  EXPECT_TRUE(loadWaveLibrary().has_value());
}

}  // namespace
}  // namespace tolbrix::sound
