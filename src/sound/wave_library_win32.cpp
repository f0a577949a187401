/*
 * Looks up the waveform functions by name in a loaded library and hands them out together or not
 * at all. The loading half opens winmm.dll, runs the binding half on it with GetProcAddress, and
 * unloads it when the binding comes back empty.
 */
#include "sound/wave_library_win32.h"

#include <type_traits>

namespace tolbrix::sound {

std::optional<WaveLibrary> bindWaveLibrary(HMODULE library, ProcedureLookup lookup) {
  WaveLibrary wave{};
  bool complete = true;
  const auto bind = [&](auto& function, const char* name) {
    const FARPROC found = lookup(library, name);
    // One missing name settles the result, though the later names are still looked up.
    complete = complete && found != nullptr;
    // A procedure's address is that of the function of that name, of the type Windows declares.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void (*)()>(found));
  };
  bind(wave.open, "waveOutOpen");
  bind(wave.prepare, "waveOutPrepareHeader");
  bind(wave.write, "waveOutWrite");
  bind(wave.unprepare, "waveOutUnprepareHeader");
  bind(wave.reset, "waveOutReset");
  bind(wave.close, "waveOutClose");
  if (!complete) return std::nullopt;
  return wave;
}

std::optional<WaveLibrary> loadWaveLibrary() {
  const HMODULE library = ::LoadLibraryW(L"winmm.dll");
  if (library == nullptr) return std::nullopt;
  std::optional<WaveLibrary> wave = bindWaveLibrary(library, &::GetProcAddress);
  // Only a failed binding gives the library back, since the pointers of a complete one lead into
  // it.
  if (!wave) ::FreeLibrary(library);
  return wave;
}

}  // namespace tolbrix::sound
