/*
 * Drives FileInputs and the input it opens against real files, folders and a pipe. One fixture
 * makes a short file in a folder of its own, another a file at the end of a very long path; both
 * let go of the input before they remove what they made. The tables of names hold functions, since
 * the paths depend on the process id and the current folder. Two tests swap a standard handle of
 * the process and put the old one back before a check can end the test.
 */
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
    // Binary keeps the CR LF as two bytes; text mode would write CR CR LF, and the read below
    // would count 13 instead of 12.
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
  // No row expects 0, so a refusal that leaves `error` unset fails too.
  int error = 0;
  EXPECT_EQ(inputs_->open(GetParam().path(folder_), error), nullptr);
  EXPECT_EQ(error, GetParam().error);
}

// CreateFileW refuses a folder with an access error; open then looks at its attributes and gives
// EISDIR in place of EACCES.
INSTANTIATE_TEST_SUITE_P(
    Names, FileInputRefusalTest,
    ::testing::Values(
        Refusal{"MissingFile", [](const fs::path& f) { return (f / "none").string(); }, ENOENT},
        Refusal{"MissingFolder", [](const fs::path& f) { return (f / "none" / "x").string(); },
                ENOENT},
        Refusal{"Folder", [](const fs::path& f) { return f.string(); }, EISDIR},
        // More than the system takes in any form.
        Refusal{"TooLong", [](const fs::path& f) { return f.string() + std::string(40000, 'x'); },
                ENAMETOOLONG}),
    [](const auto& param) { return std::string(param.param.name); });

struct PathForm {
  const char* name;
  std::string (*path)(const fs::path& relative);
  friend void PrintTo(const PathForm& f, std::ostream* os) { *os << f.name; }
};

// A file 300 characters away from the current folder, beyond MAX_PATH in every form.
class LongPathTest : public ::testing::TestWithParam<PathForm> {
 protected:
  void SetUp() override {
    const std::string top = "tolbrix_long_" + std::to_string(::GetCurrentProcessId());
    relative_ = top + "\\" + std::string(120, 'd') + "\\" + std::string(120, 'e') + "\\";
    // With a process id of four digits, top has 17 characters and the path so far 17 + 1 + 120 + 1
    // + 120 + 1 = 260, which leaves 40 for the name.
    relative_ += std::string(300 - relative_.size(), 'f');
    // Made through the \\?\ form, which every Windows takes however long the path.
    fs::create_directories(longForm(fs::path(relative_).parent_path()));
    std::ofstream(longForm(relative_), std::ios::binary) << "12/25/1990\r\n";
  }
  void TearDown() override {
    inputs_.reset();
    // Level by level: removing the whole tree at once fails on the \\?\ form under Wine.
    for (fs::path level = relative_; !level.empty(); level = level.parent_path()) {
      // Goes from the file up to the top folder, as remove takes a folder only when it is empty.
      // The path is relative, so its last parent is empty and the loop stops short of the current
      // folder.
      fs::remove(longForm(level));
    }
  }
  // The prefix turns off the system's own handling of relative names, so the path is made absolute
  // first. `+=` adds it as plain text; `/` would let the absolute path replace the prefix.
  static fs::path longForm(const fs::path& path) {
    return fs::path(L"\\\\?\\") += fs::absolute(path);
  }

  std::string relative_;
  std::optional<FileInputs> inputs_{std::in_place};
};

TEST_P(LongPathTest, Opens) {
  const std::string name = GetParam().path(relative_);
  int error = 0;
  frame::ByteInput* input = inputs_->open(name, error);
  ASSERT_NE(input, nullptr) << "error " << error << " for " << name.size() << " characters";
  std::array<char, 64> buffer{};
  EXPECT_EQ(input->read(buffer, error), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LongPathTest,
    ::testing::Values(
        PathForm{"Relative", [](const fs::path& p) { return p.string(); }},
        PathForm{"RelativeWithSlashes",
                 [](const fs::path& p) { return fs::path(p).generic_string(); }},
        PathForm{"Absolute", [](const fs::path& p) { return fs::absolute(p).string(); }},
        PathForm{"LongForm",
                 [](const fs::path& p) { return "\\\\?\\" + fs::absolute(p).string(); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Standard output pointed at the input file: read on, it would read its own answers.
TEST_F(FileInputTest, KnowsTheFileStandardOutputWritesTo) {
  // Without FILE_SHARE_READ here, the open below would fail with a sharing violation.
  const HANDLE output =
      ::CreateFileW(file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE);
  const HANDLE before = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, output);
  int error = 0;
  frame::ByteInput* input = inputs_->open(file_.string(), error);
  const bool sameBeforeReading =
      input != nullptr && input->readsOwnOutput() == frame::OwnOutput::yes;
  std::array<char, 64> buffer{};
  if (input != nullptr) input->read(buffer, error);
  // The one read took all 12 bytes, so the position equals the size. Comparing with `no` makes
  // cannotTell a failure here as well.
  const bool sameAtTheEnd = input != nullptr && input->readsOwnOutput() != frame::OwnOutput::no;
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
  // The handle is fetched during open, so standard input can be put back at once. FileInput does
  // not close standard input, so the test closes the reader itself.
  frame::ByteInput* input = inputs_->open("-", error);
  ::SetStdHandle(STD_INPUT_HANDLE, before);
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->mayWait());
  EXPECT_EQ(input->readsOwnOutput(), frame::OwnOutput::no);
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
