/*
 * Checks that loading gives a library object for a usable ALSA library and null for one that is
 * absent or lacks the functions.
 */
#include "platform/sound/alsa_library.h"

#include <gtest/gtest.h>

namespace tolbrix::platform::sound {
namespace {

struct LibraryCase {
  const char* soname;
  bool usable;
  friend void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.soname; }
};

class LoadAlsaLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(LoadAlsaLibraryTest, BindsEveryFunctionOrNothing) {
  const std::unique_ptr<const AlsaLibrary> library = loadAlsaLibrary(GetParam().soname);
  EXPECT_EQ(library != nullptr, GetParam().usable);
}

// The first case needs ALSA installed where the test runs. The C library does load, so its null
// result comes from the missing functions, not from a missing file.
INSTANTIATE_TEST_SUITE_P(Libraries, LoadAlsaLibraryTest,
                         ::testing::Values(LibraryCase{"libasound.so.2", true},
                                           LibraryCase{"libtolbrix-absent.so.2", false},
                                           LibraryCase{"libc.so.6", false}));  // lacks them

}  // namespace
}  // namespace tolbrix::platform::sound
