#include "sound/alsa_device_linux.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <span>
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

// ALSA reports through this instead of standard error; a machine without a sound card is normal.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr int kPollMilliseconds = 20;
constexpr std::size_t kChunkSamples = 2048;
constexpr int kErrorLimit = 3;  // write errors in a row that recovering does not cure

// A device holding less than a full buffer does not start on its own.
void startIfWaiting(const AlsaLibrary& library, AlsaPcm* pcm) {
  if (library.state(pcm) == alsa::kStatePrepared) library.start(pcm);
}

bool write(const AlsaLibrary& library, AlsaPcm* pcm, std::span<const std::int16_t> samples,
           CancellableSleep& sleep) {
  int errors = 0;
  const auto cured = [&](long error) {
    return library.recover(pcm, static_cast<int>(error), 1) >= 0 && ++errors < kErrorLimit;
  };
  while (!samples.empty() && !sleep.cancelled()) {
    const AlsaSignedFrames written = library.writeInterleaved(pcm, samples.data(), samples.size());
    if (written > 0) {
      samples = samples.subspan(static_cast<std::size_t>(written));
      errors = 0;
      continue;
    }
    if (written < 0 && written != -EAGAIN && !cured(written)) return false;
    const int ready = library.wait(pcm, kPollMilliseconds);
    if (ready < 0 && !cured(ready)) return false;
  }
  return true;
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

AlsaPcm* AlsaDevice::openDefault(const AlsaLibrary& library) {
  library.errorSetHandler(ignoreAlsaError);
  AlsaPcm* pcm = nullptr;
  if (library.open(&pcm, "default", alsa::kStreamPlayback, alsa::kOpenNonBlocking) >= 0) {
    if (library.setParams(pcm, alsa::kFormatS16LittleEndian, alsa::kAccessReadWriteInterleaved, 1,
                          kRate, 1, kLatencyMicroseconds) >= 0) {
      return pcm;
    }
    library.close(pcm);
  }
  library.configUpdateFreeGlobal();
  return nullptr;
}

void AlsaDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (failed_) return;
  samples_.begin(tone, sleep.now());
  std::array<std::int16_t, kChunkSamples> chunk{};
  while (!failed_ && !samples_.done() && !sleep.cancelled()) {
    failed_ = !write(library_, pcm_, samples_.fill(chunk), sleep);
  }
  if (!failed_) startIfWaiting(library_, pcm_);
}

void AlsaDevice::finish(Time deadline, CancellableSleep& sleep) {
  if (failed_) return;
  startIfWaiting(library_, pcm_);
  while (sleep.now() < deadline && !sleep.cancelled()) {
    const int state = library_.state(pcm_);
    if (state != alsa::kStateRunning && state != alsa::kStateDraining) break;
    AlsaSignedFrames queued = 0;
    if (library_.delay(pcm_, &queued) < 0 || queued <= 0) break;
    const Time untilEmpty = std::chrono::microseconds(queued * 1'000'000L / long{kRate});
    sleep.until(std::min(deadline, sleep.now() + std::min(untilEmpty, kSlice)));
  }
  // Non-blocking, so this only hands over what plugins still hold (a file plugin flushes here).
  library_.drain(pcm_);
}

}  // namespace tolbrix::sound
