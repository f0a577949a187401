#include "sound/alsa_library_linux.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace tolbrix::sound {
namespace {

// The files and folders alsa.conf loads before anything else, outside the home folder.
constexpr std::array kSystemPaths{"/var/lib/alsa/conf.d", "/usr/etc/alsa/conf.d",
                                  "/etc/alsa/conf.d", "/etc/asound.conf", "/usr/etc/asound.conf"};

// Whether the parts, joined, name a file or a folder with entries: ALSA reads both kinds.
bool exists(std::initializer_list<const char*> parts) {
  const char* path = joinedPath(parts);
  struct stat status {};
  if (path == nullptr || ::stat(path, &status) != 0) return false;
  if (!S_ISDIR(status.st_mode)) return true;
  DIR* folder = ::opendir(path);
  if (folder == nullptr) return false;
  bool found = false;
  // readdir_r is deprecated: readdir is safe on a stream no other thread reads.
  // cppcheck-suppress readdirCalled
  for (const dirent* entry = nullptr; !found && (entry = ::readdir(folder)) != nullptr;) {
    const std::string_view name = entry->d_name;
    found = name != "." && name != "..";
  }
  ::closedir(folder);
  return found;
}

}  // namespace

const char* joinedPath(std::initializer_list<const char*> parts) {
  static std::array<char, PATH_MAX> path;  // not on the stack, which may be small
  std::size_t size = 0;
  for (const std::string_view part : parts) {
    if (part.size() >= path.size() - size) return nullptr;  // no file has a name as long
    std::char_traits<char>::copy(path.data() + size, part.data(), part.size());
    size += part.size();
  }
  path[size] = '\0';
  return path.data();
}

std::optional<AlsaLibrary> bindAlsaLibrary(void* library, void* (*lookup)(void*, const char*)) {
  AlsaLibrary alsa{};
  bool complete = true;
  const auto bind = [&](auto& function, const char* name) {
    void* symbol = lookup(library, name);
    complete = complete && symbol != nullptr;
    // POSIX guarantees that a data pointer from dlsym converts to the function it names.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
  };
  bind(alsa.errorSetHandler, "snd_lib_error_set_handler");
  bind(alsa.configUpdateFreeGlobal, "snd_config_update_free_global");
  bind(alsa.open, "snd_pcm_open");
  bind(alsa.setParams, "snd_pcm_set_params");
  bind(alsa.writeInterleaved, "snd_pcm_writei");
  bind(alsa.wait, "snd_pcm_wait");
  bind(alsa.recover, "snd_pcm_recover");
  bind(alsa.state, "snd_pcm_state");
  bind(alsa.start, "snd_pcm_start");
  bind(alsa.delay, "snd_pcm_delay");
  bind(alsa.drain, "snd_pcm_drain");
  bind(alsa.drop, "snd_pcm_drop");
  bind(alsa.prepare, "snd_pcm_prepare");
  bind(alsa.close, "snd_pcm_close");
  return complete ? std::optional(alsa) : std::nullopt;
}

std::optional<AlsaLibrary> loadAlsaLibrary(const char* name) {
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  std::optional<AlsaLibrary> alsa = bindAlsaLibrary(library, &::dlsym);
  if (!alsa) ::dlclose(library);
  return alsa;
}

bool alsaMayFindADevice(const char* root, char* (*getenv)(const char*)) {
  if (getenv == nullptr) getenv = &std::getenv;
  if (getenv("ALSA_CONFIG_PATH") != nullptr || getenv("ALSA_CONFIG_DIR") != nullptr) return true;
  for (const char* path : kSystemPaths) {
    if (exists({root, path})) return true;
  }
  const char* config = getenv("XDG_CONFIG_HOME");
  if (const char* home = getenv("HOME")) {
    if (exists({root, home, "/.asoundrc"})) return true;
    if (config == nullptr && exists({root, home, "/.config/alsa/asoundrc"})) return true;
  }
  if (config != nullptr && exists({root, config, "/alsa/asoundrc"})) return true;
  return exists({root, "/dev/snd"});
}

}  // namespace tolbrix::sound
