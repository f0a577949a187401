// A stand-in for winmm.dll with every function the program binds, whose waveOutOpen never
// returns, as a driver that hangs: the sound thread that calls it is stuck for good. Before it
// hangs, it leaves a file beside itself, so that a test knows it was the one loaded.
#define _WINMM_  // these are the definitions, not imports
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <array>
#include <string_view>

namespace {

void markCalled() {
  HMODULE self = nullptr;
  ::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&markCalled), &self);
  std::array<wchar_t, MAX_PATH + 32> path{};
  DWORD size = ::GetModuleFileNameW(self, path.data(), MAX_PATH);
  while (size > 0 && path[size - 1] != L'\\') --size;
  constexpr std::wstring_view kMark = L"waveOutOpen.called";
  kMark.copy(path.data() + size, kMark.size());
  const HANDLE mark = ::CreateFileW(path.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (mark != INVALID_HANDLE_VALUE) ::CloseHandle(mark);
}

}  // namespace

extern "C" {
__declspec(dllexport) MMRESULT WINAPI
    waveOutOpen(LPHWAVEOUT /*device*/, UINT /*id*/, LPCWAVEFORMATEX /*format*/, DWORD_PTR,
                DWORD_PTR, DWORD /*flags*/) {
  markCalled();
  for (;;) ::Sleep(INFINITE);
}
__declspec(dllexport) MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT, LPWAVEHDR, UINT) {
  return MMSYSERR_ERROR;
}
__declspec(dllexport) MMRESULT WINAPI waveOutWrite(HWAVEOUT, LPWAVEHDR, UINT) {
  return MMSYSERR_ERROR;
}
__declspec(dllexport) MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT, LPWAVEHDR, UINT) {
  return MMSYSERR_ERROR;
}
__declspec(dllexport) MMRESULT WINAPI waveOutReset(HWAVEOUT) {
  return MMSYSERR_ERROR;
}
__declspec(dllexport) MMRESULT WINAPI waveOutClose(HWAVEOUT) {
  return MMSYSERR_ERROR;
}
}
