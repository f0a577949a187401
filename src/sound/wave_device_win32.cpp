#include "sound/wave_device_win32.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>

namespace tolbrix::sound {
namespace {

constexpr std::size_t kChunkSamples = 4096;  // 85 ms
constexpr std::size_t kChunks = 8;           // 0.68 s: the two tones and their lead-in

// The samples handed to the device, one set for the one device the process opens; static, since
// they are far too many for a stack.
struct Chunk {
  WAVEHDR header{};
  std::array<std::int16_t, kChunkSamples> samples{};
  std::size_t count = 0;
  bool prepared = false;
};
std::array<Chunk, kChunks> chunks;

bool isPlaying(const Chunk& chunk) {
  return chunk.prepared && (chunk.header.dwFlags & WHDR_DONE) == 0;
}

}  // namespace

std::optional<WaveLibrary> bindWaveLibrary(HMODULE library, ProcedureLookup lookup) {
  WaveLibrary wave{};
  bool complete = true;
  const auto bind = [&](auto& function, const char* name) {
    const FARPROC found = lookup(library, name);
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
  if (!wave) ::FreeLibrary(library);
  return wave;
}

HWAVEOUT WaveDevice::openDefault(const WaveLibrary& library) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kRate * 2;
  HWAVEOUT device = nullptr;
  if (library.open(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    return nullptr;
  }
  return device;
}

WaveDevice::~WaveDevice() {
  stop();
  library_.close(device_);
}

// Hands the chunk being filled to the device, and moves on to the next. The chunk in turn may be
// one handed over already and not yet back (after a tone that filled its last chunk, or one
// dropped while waiting for room): the device's still, and nothing to hand.
bool WaveDevice::submit() {
  Chunk& chunk = chunks[next_];
  if (chunk.count == 0 || chunk.prepared) return true;
  chunk.header = {};
  chunk.header.lpData = reinterpret_cast<LPSTR>(chunk.samples.data());
  chunk.header.dwBufferLength = static_cast<DWORD>(chunk.count * sizeof(std::int16_t));
  if (library_.prepare(device_, &chunk.header, sizeof chunk.header) != MMSYSERR_NOERROR) {
    return false;
  }
  chunk.prepared = true;
  if (library_.write(device_, &chunk.header, sizeof chunk.header) != MMSYSERR_NOERROR) return false;
  next_ = (next_ + 1) % kChunks;
  return true;
}

void WaveDevice::play(const ScheduledTone& tone, CancellableSleep& sleep) {
  if (failed_) return;
  samples_.begin(tone, sleep.now());
  while (!failed_ && !samples_.done() && !sleep.cancelled()) {
    Chunk& chunk = chunks[next_];
    if (isPlaying(chunk)) {
      // Every chunk is with the device: wait for the oldest to be played.
      sleep.until(sleep.now() + kSlice);
      continue;
    }
    if (chunk.prepared) {
      library_.unprepare(device_, &chunk.header, sizeof chunk.header);
      chunk.prepared = false;
      chunk.count = 0;
    }
    chunk.count += samples_.fill(std::span(chunk.samples).subspan(chunk.count)).size();
    if (chunk.count == kChunkSamples) failed_ = !submit();
  }
  // What is left of the tone plays at once rather than when the chunk fills.
  failed_ = failed_ || !submit();
}

void WaveDevice::finish(Time deadline, CancellableSleep& sleep) {
  const auto anyPlaying = [] { return std::any_of(chunks.begin(), chunks.end(), isPlaying); };
  while (!failed_ && anyPlaying() && sleep.now() < deadline && !sleep.cancelled()) {
    sleep.until(std::min(deadline, sleep.now() + kSlice));
  }
  // What has not sounded by the deadline is cut off.
  if (anyPlaying()) stop();
}

void WaveDevice::silence() {
  stop();
  samples_.restart();
  failed_ = false;
}

// Ends what sounds and takes every chunk back.
void WaveDevice::stop() {
  library_.reset(device_);
  for (Chunk& chunk : chunks) {
    if (chunk.prepared) library_.unprepare(device_, &chunk.header, sizeof chunk.header);
    chunk.prepared = false;
    chunk.count = 0;
  }
  next_ = 0;
}

}  // namespace tolbrix::sound
