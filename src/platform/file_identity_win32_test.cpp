#include "platform/file_identity_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tolbrix::platform {
namespace {

FileIdentity identity(std::uint64_t volume, std::uint8_t id, std::int64_t size = 24) {
  FileIdentity file;
  file.volume = volume;
  file.id[0] = id;
  file.state = {1, 2, 3, 4, size};
  file.links = 1;
  return file;
}

// As Wine answers for a file on Z:: no volume, and the final path of the handle.
FileIdentity onZ(std::wstring_view path, std::uint32_t links = 1, std::int64_t size = 24) {
  FileIdentity file = identity(0, 1, size);
  file.path = path;
  file.links = links;
  return file;
}

struct IdentityCase {
  const char* name;
  FileIdentity input;
  FileIdentity output;
  frame::OwnOutput same;
  friend void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }
};

class FileIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(FileIdentityTest, RefusesOnlyWhatItCanShow) {
  EXPECT_EQ(sameFile(GetParam().input, GetParam().output), GetParam().same);
}

using frame::OwnOutput;

INSTANTIATE_TEST_SUITE_P(
    Identities, FileIdentityTest,
    ::testing::Values(
        IdentityCase{"SameIdSameVolume", identity(7, 1), identity(7, 1), OwnOutput::yes},
        IdentityCase{"SameIdOtherVolume", identity(7, 1), identity(8, 1), OwnOutput::no},
        IdentityCase{"OtherId", identity(7, 1), identity(7, 2), OwnOutput::no},
        IdentityCase{"OtherIdVolumeUnknown", identity(7, 1), identity(0, 2), OwnOutput::no},
        // Wine: a file opened by its name has a volume, the descriptor a Unix shell handed over
        // none; neither a volume of 0 nor an unknown one is another volume.
        IdentityCase{"SameIdVolumeUnknown", identity(7, 1), identity(0, 1), OwnOutput::yes},
        IdentityCase{"SameIdNoVolumes", identity(0, 1), identity(0, 1), OwnOutput::yes},
        IdentityCase{"SameIdVolumeUnknownOtherState", identity(7, 1), identity(0, 1, 25),
                     OwnOutput::cannotTell},
        // Wine: two Unix file systems under Z: may hold files of the same id, size and times.
        IdentityCase{"SameIdSamePath", onZ(L"\\\\?\\Z:\\m\\in.txt"), onZ(L"\\\\?\\Z:\\m\\in.txt"),
                     OwnOutput::yes},
        IdentityCase{"SameIdOtherPath", onZ(L"\\\\?\\Z:\\m1\\in.txt"),
                     onZ(L"\\\\?\\Z:\\m2\\out.txt"), OwnOutput::no},
        IdentityCase{"SameIdOtherPathOtherState", onZ(L"\\\\?\\Z:\\m1\\in.txt"),
                     onZ(L"\\\\?\\Z:\\m2\\out.txt", 1, 25), OwnOutput::no},
        // A hard link: the same file under another path.
        IdentityCase{"SameIdOtherPathLinked", onZ(L"\\\\?\\Z:\\m\\in.txt", 2),
                     onZ(L"\\\\?\\Z:\\m\\link.txt", 2), OwnOutput::yes},
        IdentityCase{"SameIdOnePathUnknownOtherState", onZ(L"\\\\?\\Z:\\m\\in.txt"),
                     onZ(L"", 1, 25), OwnOutput::cannotTell}),
    [](const auto& param) { return std::string(param.param.name); });

// Each handle's own final path, the file's name at its end, and not the other's.
TEST(FileIdentitiesOfTest, GiveEachHandleItsFinalPath) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("tolbrix_identity_" + std::to_string(::GetCurrentProcessId()));
  fs::create_directories(folder);
  const auto open = [&](const wchar_t* name) {
    std::ofstream(folder / name) << "12/25/1990\n";
    return ::CreateFileW((folder / name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  const HANDLE first = open(L"first.txt");
  const HANDLE second = open(L"second.txt");
  const auto identities = identitiesOf(first, second);
  ::CloseHandle(first);
  ::CloseHandle(second);
  fs::remove_all(folder);
  ASSERT_TRUE(identities);
  EXPECT_TRUE(identities->first.path.ends_with(L"\\first.txt"));
  EXPECT_TRUE(identities->second.path.ends_with(L"\\second.txt"));
}

}  // namespace
}  // namespace tolbrix::platform
