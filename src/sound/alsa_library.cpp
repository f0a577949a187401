/*
 * Opens a shared library by name and fills a table of ALSA function pointers from it, all or
 * nothing. One Binder makes every lookup and remembers any miss, so loadAlsaLibrary checks for
 * success once, after the last.
 */
#include "sound/alsa_library.h"

#include <dlfcn.h>

namespace tolbrix::sound {
namespace {

class Binder {
 public:
  explicit Binder(void* handle) : handle_(handle) {}

  // The cast takes its type from the field passed in; nothing checks that the name fits that
  // signature, so each pair must be kept right by hand.
  template <typename Function>
  void bind(Function& function, const char* name) {
    void* symbol = ::dlsym(handle_, name);
    complete_ = complete_ && symbol != nullptr;
    // POSIX guarantees that a data pointer from dlsym converts to the function it names.
    function = reinterpret_cast<Function>(symbol);
  }
  [[nodiscard]] bool complete() const { return complete_; }

 private:
  void* handle_;
  bool complete_ = true;
};

}  // namespace

std::optional<AlsaLibrary> loadAlsaLibrary(const char* name) {
  // RTLD_NOW makes unresolved functions fail here, not at a later call.
  void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  std::optional<AlsaLibrary> library(std::in_place);
  Binder binder(handle);
  binder.bind(library->errorSetHandler, "snd_lib_error_set_handler");
  binder.bind(library->configUpdateFreeGlobal, "snd_config_update_free_global");
  binder.bind(library->open, "snd_pcm_open");
  binder.bind(library->setParams, "snd_pcm_set_params");
  binder.bind(library->writeInterleaved, "snd_pcm_writei");
  binder.bind(library->wait, "snd_pcm_wait");
  binder.bind(library->recover, "snd_pcm_recover");
  binder.bind(library->state, "snd_pcm_state");
  binder.bind(library->start, "snd_pcm_start");
  binder.bind(library->delay, "snd_pcm_delay");
  binder.bind(library->drain, "snd_pcm_drain");
  binder.bind(library->drop, "snd_pcm_drop");
  binder.bind(library->prepare, "snd_pcm_prepare");
  binder.bind(library->close, "snd_pcm_close");
  // The incomplete table is discarded along with the handle; on success the handle stays open, as
  // the returned pointers lead into the library.
  if (!binder.complete()) {
    ::dlclose(handle);
    return std::nullopt;
  }
  return library;
}

}  // namespace tolbrix::sound
