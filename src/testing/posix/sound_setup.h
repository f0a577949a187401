#pragma once

#include <filesystem>
#include <string>

// What the tests of the real sound path set up: a folder for an ALSA configuration and its
// capture, and whether the machine has the sound library at all.
namespace tolbrix::testing {

// A fresh folder under the system's temporary directory, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Writes an ALSA configuration and gives the variable that makes ALSA read only it.
  [[nodiscard]] std::string alsaConfig(const std::string& text) const;
  [[nodiscard]] std::filesystem::path path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An ALSA configuration whose default device writes what it plays into the WAV file `wav`.
std::string captureConfig(const std::filesystem::path& wav);

// Why a test that needs the sound library is skipped: the library is not installed and
// TOLBRIX_REQUIRE_ALSA (which CI sets) does not make that a failure. Empty when it is to run.
std::string reasonToSkipWithoutSoundLibrary();

}  // namespace tolbrix::testing
