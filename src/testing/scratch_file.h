#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tolbrix::testing {

// A file of the given bytes in the current folder (the build's, under ctest), removed at the end.
// Its name is one no other test, in this process or another, can have chosen, and holds nothing a
// message would quote on either platform, as a full Windows path would.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& bytes) {
    static std::atomic<unsigned> made = 0;
    const std::string name =
        "tolbrix_" + std::to_string(std::random_device{}()) + "_" + std::to_string(made++);
    path_ = name;
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
};

}  // namespace tolbrix::testing
