#include "sound/alsa_presence.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tolbrix::sound {
namespace {

// The files and folders alsa.conf loads before anything else, outside the home folder.
constexpr std::array kSystemPaths{"/var/lib/alsa/conf.d", "/usr/etc/alsa/conf.d",
                                  "/etc/alsa/conf.d", "/etc/asound.conf", "/usr/etc/asound.conf"};

// Counted here: strlen for a few bytes would cost a symbol lookup on every bad date.
std::string_view textOf(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return {text, length};
}

class Path {
 public:
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): only text_'s first size_ + 1 are read
  explicit Path(const char* root) { add(root); }
  Path& add(const char* part) { return add(textOf(part)); }
  Path& add(std::string_view part) {
    const std::size_t room = text_.size() - 1 - size_;
    const std::size_t taken = part.size() < room ? part.size() : room;
    std::memcpy(text_.data() + size_, part.data(), taken);
    size_ += taken;
    text_[size_] = '\0';
    return *this;
  }
  [[nodiscard]] const char* c_str() const { return text_.data(); }

 private:
  // Left uninitialised: clearing 4 KiB for every path would cost more than the look itself.
  std::array<char, PATH_MAX> text_;
  std::size_t size_ = 0;
};

// A folder with something in it besides "." and "..".
bool holdsEntries(const Path& path) {
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return false;
  bool found = false;
  // readdir_r is deprecated: readdir is safe on a stream no other thread reads.
  // cppcheck-suppress readdirCalled
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      found = true;
      break;
    }
  }
  ::closedir(folder);
  return found;
}

// A file, or a folder with something in it: ALSA reads both kinds, and an empty folder gives it
// nothing.
bool exists(const Path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  return !S_ISDIR(status.st_mode) || holdsEntries(path);
}

}  // namespace

bool alsaMayFindADevice(const char* root, char* (*getenv)(const char*)) {
  if (getenv == nullptr) getenv = &std::getenv;
  if (getenv("ALSA_CONFIG_PATH") != nullptr || getenv("ALSA_CONFIG_DIR") != nullptr) return true;
  for (const char* path : kSystemPaths) {
    if (exists(Path(root).add(path))) return true;
  }
  const char* config = getenv("XDG_CONFIG_HOME");
  if (const char* home = getenv("HOME")) {
    if (exists(Path(root).add(home).add("/.asoundrc"))) return true;
    if (config == nullptr && exists(Path(root).add(home).add("/.config/alsa/asoundrc"))) {
      return true;
    }
  }
  if (config != nullptr && exists(Path(root).add(config).add("/alsa/asoundrc"))) return true;
  return exists(Path(root).add("/dev/snd"));
}

}  // namespace tolbrix::sound
