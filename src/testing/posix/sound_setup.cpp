/*
 * Prepares a folder and configuration text through which ALSA's default device records into a WAV
 * file, and probes whether the sound library loads. A test hands captureConfig's text to
 * ScratchFolder::alsaConfig, which returns a "NAME=value" entry of the form
 * RunOptions::environment takes.
 */
#include "testing/posix/sound_setup.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "sound/alsa_device_linux.h"

namespace tolbrix::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "tolbrix-sound-XXXXXX").string();
  // mkdtemp fills in the X's inside `pattern` itself, so path_ can be taken only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  fs::remove_all(path_);
}

std::string ScratchFolder::alsaConfig(const std::string& text) const {
  const fs::path file = path_ / "asound.conf";
  std::ofstream(file) << text;
  return "ALSA_CONFIG_PATH=" + file.string();
}

std::string captureConfig(const fs::path& wav) {
  // The null slave discards the sound after the file plugin has written it, so no sound card is
  // needed.
  return "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" + wav.string() +
         "\"\n  format \"wav\"\n}\n";
}

std::string reasonToSkipWithoutSoundLibrary() {
  constexpr const char* kLibrary = sound::kAlsaLibraryName;
  // Being set is enough, even to an empty value: the test then runs, and a missing library shows
  // as a failure.
  if (std::getenv("TOLBRIX_REQUIRE_ALSA") != nullptr) return {};
  if (void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL)) {
    ::dlclose(library);
    return {};
  }
  return std::string(kLibrary) + " is not installed (Debian: libasound2)";
}

}  // namespace tolbrix::testing
