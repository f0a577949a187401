#pragma once

// The types of the waveform audio interface only: its functions are looked up in winmm.dll
// when a tone is to play, never linked, as linking winmm costs every run its loading. mmsystem.h
// needs windows.h before it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <cstdint>
#include <optional>

#include "sound/tone_device.h"

namespace tolbrix::sound {

struct WaveLibrary {
  MMRESULT(WINAPI* open)(LPHWAVEOUT, UINT, LPCWAVEFORMATEX, DWORD_PTR, DWORD_PTR, DWORD);
  MMRESULT(WINAPI* prepare)(HWAVEOUT, LPWAVEHDR, UINT);
  MMRESULT(WINAPI* write)(HWAVEOUT, LPWAVEHDR, UINT);
  MMRESULT(WINAPI* unprepare)(HWAVEOUT, LPWAVEHDR, UINT);
  MMRESULT(WINAPI* reset)(HWAVEOUT);
  MMRESULT(WINAPI* close)(HWAVEOUT);
};

// How a function of a loaded library is found by its name: GetProcAddress, or a test's own.
using ProcedureLookup = FARPROC(WINAPI*)(HMODULE, LPCSTR);

// Every function above from `library`; nothing when any one of them is missing.
std::optional<WaveLibrary> bindWaveLibrary(HMODULE library, ProcedureLookup lookup);
// winmm.dll, loaded and bound; it stays loaded for the rest of the process.
std::optional<WaveLibrary> loadWaveLibrary();

// Tones as a square wave on the default wave device, mono 16-bit, handed over in chunks
// as each tone is: the device keeps the time. As the Linux device, the first tone after silence
// waits out the rest of its tick before it sounds.
class WaveDevice final : public ToneDevice {
 public:
  // Null when no device opens.
  [[nodiscard]] static HWAVEOUT openDefault(const WaveLibrary& library);

  WaveDevice(const WaveLibrary& library, HWAVEOUT device) : library_(library), device_(device) {}
  ~WaveDevice() override;

  void play(const ScheduledTone& tone, CancellableSleep& sleep) override;
  void finish(Time deadline, CancellableSleep& sleep) override;
  void silence() override;

  static constexpr unsigned kRate = 48000;

 private:
  bool submit();
  void stop();

  const WaveLibrary& library_;
  HWAVEOUT device_;
  ToneSamples samples_{kRate};
  std::size_t next_ = 0;  // the chunk being filled
  bool failed_ = false;   // until silence: the device took no more
};

}  // namespace tolbrix::sound
