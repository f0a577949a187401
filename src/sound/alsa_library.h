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

// Loads `name` and binds every function above; nothing when the library or any one function is
// missing. The library stays loaded for the rest of the process: it keeps state that outlives a
// device.
std::optional<AlsaLibrary> loadAlsaLibrary(const char* name = kAlsaLibraryName);

}  // namespace tolbrix::sound
