#pragma once

#include <optional>

// The few parts of the ALSA library's stable C interface that the audio output uses, declared here
// so that building needs no ALSA headers and running needs no ALSA library.
namespace tolbrix::sound {

struct AlsaPcm;                    // snd_pcm_t, opaque
using AlsaFrames = unsigned long;  // snd_pcm_uframes_t
using AlsaSignedFrames = long;     // snd_pcm_sframes_t
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

namespace alsa {
inline constexpr int kStreamPlayback = 0;              // SND_PCM_STREAM_PLAYBACK
inline constexpr int kOpenNonBlocking = 1;             // SND_PCM_NONBLOCK
inline constexpr int kFormatS16LittleEndian = 2;       // SND_PCM_FORMAT_S16_LE
inline constexpr int kAccessReadWriteInterleaved = 3;  // SND_PCM_ACCESS_RW_INTERLEAVED
// snd_pcm_state_t
inline constexpr int kStatePrepared = 2;
inline constexpr int kStateRunning = 3;
inline constexpr int kStateDraining = 5;
}  // namespace alsa

struct AlsaLibrary {
  int (*errorSetHandler)(AlsaErrorHandler handler);
  int (*configUpdateFreeGlobal)();
  int (*open)(AlsaPcm** pcm, const char* name, int stream, int mode);
  int (*setParams)(AlsaPcm* pcm, int format, int access, unsigned channels, unsigned rate,
                   int softResample, unsigned latencyMicroseconds);
  AlsaSignedFrames (*writeInterleaved)(AlsaPcm* pcm, const void* buffer, AlsaFrames frames);
  int (*wait)(AlsaPcm* pcm, int timeoutMilliseconds);
  int (*recover)(AlsaPcm* pcm, int error, int silent);
  int (*state)(AlsaPcm* pcm);
  int (*start)(AlsaPcm* pcm);
  int (*delay)(AlsaPcm* pcm, AlsaSignedFrames* frames);
  int (*drain)(AlsaPcm* pcm);
  int (*drop)(AlsaPcm* pcm);
  int (*prepare)(AlsaPcm* pcm);
  int (*close)(AlsaPcm* pcm);
};

// The library a machine with ALSA has.
inline constexpr const char* kAlsaLibraryName = "libasound.so.2";

// How a function of a loaded library is found by its name: dlsym, or a test's own.
using SymbolLookup = void* (*)(void* library, const char* name);

// Every function above from `library`; nothing when any one of them is missing.
std::optional<AlsaLibrary> bindAlsaLibrary(void* library, SymbolLookup lookup);

// Loads `name` and binds it; nothing when the library or any one function is missing. The library
// stays loaded for the rest of the process: it keeps state that outlives a device.
std::optional<AlsaLibrary> loadAlsaLibrary(const char* name = kAlsaLibraryName);

// Whether ALSA's configuration could lead to a playback device on this machine. Loading the
// library and reading its configuration costs several times a whole run, so a bad date on a
// machine with no sound set up skips it. It may: when ALSA_CONFIG_PATH or ALSA_CONFIG_DIR is set,
// when any of the files and folders ALSA's own configuration loads exists (/etc/asound.conf,
// /etc/alsa/conf.d, ~/.asoundrc, ~/.config/alsa/asoundrc and the others below), or when /dev/snd
// holds a device. Without them ALSA's default device is a sound card, and there is none.
//
// `root` is put before every path and `getenv` reads the environment: tests give their own.
bool alsaMayFindADevice(const char* root = "", char* (*getenv)(const char*) = nullptr);

}  // namespace tolbrix::sound
