#pragma once

#include <initializer_list>
#include <optional>

#include "sound/tone_device.h"

// The few parts of the ALSA library's stable C interface that the device uses, declared here so
// that building needs no ALSA headers and running needs no ALSA library; then the device itself.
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
inline constexpr int kStatePrepared = 2;               // SND_PCM_STATE_PREPARED
inline constexpr int kStateRunning = 3;                // SND_PCM_STATE_RUNNING
inline constexpr int kStateDraining = 5;               // SND_PCM_STATE_DRAINING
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

inline constexpr const char* kAlsaLibraryName = "libasound.so.2";

// Each function above, looked up in `library` (dlsym, or a test's own); nothing if one is missing.
std::optional<AlsaLibrary> bindAlsaLibrary(void* library, void* (*lookup)(void*, const char*));

// Loads `name` and binds it, or nothing; it stays loaded, as it keeps state that outlives a device.
std::optional<AlsaLibrary> loadAlsaLibrary(const char* name = kAlsaLibraryName);

// Whether ALSA's configuration could lead to a playback device, as loading it costs several whole
// runs: ALSA_CONFIG_PATH or ALSA_CONFIG_DIR set, a file or folder ALSA's own configuration loads,
// or a device in /dev/snd; without them its default is a sound card, and there is none. Tests give
// their own `root`, put before every path, and `getenv`.
bool alsaMayFindADevice(const char* root = "", char* (*getenv)(const char*) = nullptr);

// The parts joined in a buffer of its own that the next call reuses; null when no path is as long.
const char* joinedPath(std::initializer_list<const char*> parts);

// Tones as a square wave on the default playback device, mono 16-bit, written as each is handed
// over: the device's buffer holds them all with their lead-in, and keeps the time. No call waits
// on the device but a bounded poll; one that takes nothing is waited for until the player gives up.
class AlsaDevice final : public ToneDevice {
 public:
  // Null when the device cannot be opened or does not take the format.
  [[nodiscard]] static AlsaPcm* openDefault(const AlsaLibrary& library);

  AlsaDevice(const AlsaLibrary& library, AlsaPcm* pcm) : library_(library), pcm_(pcm) {}
  ~AlsaDevice() override {
    library_.close(pcm_);
    library_.configUpdateFreeGlobal();
  }

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  void finish(Time deadline, CancellableSleep& sleep) override;
  void silence() override {
    library_.drop(pcm_);
    library_.prepare(pcm_);
    samples_.restart();
    failed_ = false;
  }

  static constexpr unsigned kRate = 48000;
  static constexpr unsigned kLatencyMicroseconds = 500'000;  // both tones (0.33 s) and a lead-in

 private:
  const AlsaLibrary& library_;
  AlsaPcm* pcm_;
  ToneSamples samples_{kRate};
  bool failed_ = false;  // until silence: the device took no more
};

}  // namespace tolbrix::sound
