#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/alsa_device_linux.h"

// The sound library over one fake playback device that keeps its samples.
namespace tolbrix::testing {

// One fake playback device behind fakeAlsaLibrary(); reset it before each test.
struct FakeAlsaDevice {
  std::vector<std::int16_t> samples;  // everything written, in order
  std::vector<std::string> calls;     // "open", "start", "drain", "drop", "close", ...
  int state = sound::alsa::kStatePrepared;
  long framesPerWrite = 1 << 30;  // how much one write takes at most
  // What the device holds at most: beyond, a write fails with EAGAIN until the device is waited
  // on, which plays all it holds.
  long bufferFrames = 1 << 30;
  long held = 0;
  long queued = 0;  // what delay reports
  bool openFails = false;
  // In use by another program: a non-blocking open fails at once with EBUSY; a blocking one
  // waits until the device is free, which the fake notes as the call "waited" and then opens.
  bool busy = false;
};
FakeAlsaDevice& fakeAlsaDevice();
sound::AlsaLibrary fakeAlsaLibrary();

}  // namespace tolbrix::testing
