#pragma once

// The types of the waveform audio interface only: its functions are looked up in winmm.dll
// when a tone is to play, never linked, as linking winmm costs every run its loading. mmsystem.h
// needs windows.h before it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <optional>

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

}  // namespace tolbrix::sound
