#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tolbrix::testing {

// A file of the given bytes in the current folder (the build's, under ctest), removed at the end.
// Its name is one no other test, in this process or another, can have chosen, and holds nothing a
// message would quote on either platform, as a full Windows path would; or it is the UTF-8 name
// given, under which Windows holds it too (a std::string would name it in the ANSI code page).
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& bytes, const std::string& name = uniqueName())
      : path_(name), file_(std::u8string(name.begin(), name.end())) {
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // A name no other test can have chosen, to build names from.
  static std::string uniqueName() {
    static std::atomic<unsigned> made = 0;
    return "tolbrix_" + std::to_string(std::random_device{}()) + "_" + std::to_string(made++);
  }

  // The name as UTF-8, as the program's command line takes it.
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string bytes() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
  std::filesystem::path file_;
};

}  // namespace tolbrix::testing
