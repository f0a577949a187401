#include "platform/file_input_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tolbrix::platform {
namespace {

namespace fs = std::filesystem;

class FileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    std::ofstream(file_, std::ios::binary) << "12/25/1990\r\n";
  }
  void TearDown() override {
    inputs_.reset();  // closes the file, which Windows would not remove while it is open
    fs::remove_all(folder_);
  }

  fs::path folder_ =
      fs::temp_directory_path() / ("tolbrix_input_" + std::to_string(::GetCurrentProcessId()));
  fs::path file_ = folder_ / "dates";
  std::optional<FileInputs> inputs_{std::in_place};
};

TEST_F(FileInputTest, ReadsAFileAsItsBytesAndDoesNotWaitOnIt) {
  int error = 0;
  frame::ByteInput* input = inputs_->open(file_.string(), error);
  ASSERT_NE(input, nullptr) << error;
  EXPECT_FALSE(input->mayWait());
  std::array<char, 64> buffer{};
  EXPECT_EQ(input->read(buffer, error), 12);
  EXPECT_EQ(std::string(buffer.data(), 12), "12/25/1990\r\n");
  EXPECT_EQ(input->read(buffer, error), 0);
}

struct Refusal {
  const char* name;
  std::string (*path)(const fs::path& folder);
  int error;
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class FileInputRefusalTest : public FileInputTest, public ::testing::WithParamInterface<Refusal> {};

// The same errno, and so the same words, as Linux gives for each.
TEST_P(FileInputRefusalTest, SaysWhatLinuxSays) {
  int error = 0;
  EXPECT_EQ(inputs_->open(GetParam().path(folder_), error), nullptr);
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileInputRefusalTest,
    ::testing::Values(
        Refusal{"MissingFile", [](const fs::path& f) { return (f / "none").string(); }, ENOENT},
        Refusal{"MissingFolder", [](const fs::path& f) { return (f / "none" / "x").string(); },
                ENOENT},
        Refusal{"Folder", [](const fs::path& f) { return f.string(); }, EISDIR},
        Refusal{"TooLong", [](const fs::path& f) { return f.string() + std::string(400, 'x'); },
                ENAMETOOLONG}),
    [](const auto& param) { return std::string(param.param.name); });

// Standard output pointed at the input file: read on, it would read its own answers.
TEST_F(FileInputTest, KnowsTheFileStandardOutputWritesTo) {
  const HANDLE output =
      ::CreateFileW(file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  const HANDLE before = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, output);
  int error = 0;
  frame::ByteInput* input = inputs_->open(file_.string(), error);
  const bool sameBeforeReading = input != nullptr && input->readsOwnOutput();
  std::array<char, 64> buffer{};
  if (input != nullptr) input->read(buffer, error);
  const bool sameAtTheEnd = input != nullptr && input->readsOwnOutput();
  ::SetStdHandle(STD_OUTPUT_HANDLE, before);
  ::CloseHandle(output);
  EXPECT_TRUE(sameBeforeReading);
  EXPECT_FALSE(sameAtTheEnd) << "read to its end, nothing of it is read again";
}

TEST_F(FileInputTest, APipeMayWait) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_NE(::CreatePipe(&reader, &writer, nullptr, 0), 0);
  const HANDLE before = ::GetStdHandle(STD_INPUT_HANDLE);
  ::SetStdHandle(STD_INPUT_HANDLE, reader);
  int error = 0;
  frame::ByteInput* input = inputs_->open("-", error);
  ::SetStdHandle(STD_INPUT_HANDLE, before);
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->mayWait());
  EXPECT_FALSE(input->readsOwnOutput());
  DWORD written = 0;
  ASSERT_NE(::WriteFile(writer, "1/1/1990\n", 9, &written, nullptr), 0);
  ::CloseHandle(writer);
  std::array<char, 64> buffer{};
  EXPECT_EQ(input->read(buffer, error), 9);
  EXPECT_EQ(input->read(buffer, error), 0) << "a pipe whose writer has gone has ended";
  ::CloseHandle(reader);
}

}  // namespace
}  // namespace tolbrix::platform
