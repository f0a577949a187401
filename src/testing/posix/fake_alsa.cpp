/*
 * Stands in for the sound library with plain functions that all work on one device record private
 * to this unit. A test sets that record up and reads it back through fakeAlsaDevice(), while the
 * code under test gets the functions as a table from fakeAlsaLibrary(). Written samples pile up in
 * the record and some calls note their names there, so a test can check both the sound and the
 * order of calls.
 */
#include "testing/posix/fake_alsa.h"

#include <algorithm>
#include <cerrno>

namespace tolbrix::testing {
namespace {

using sound::AlsaFrames;
using sound::AlsaPcm;
using sound::AlsaSignedFrames;

FakeAlsaDevice device;
// Any address will do: the fake library never looks behind it.
AlsaPcm* const kPcm = reinterpret_cast<AlsaPcm*>(&device);

int setErrorHandler(sound::AlsaErrorHandler /*handler*/) {
  return 0;
}
int freeGlobal() {
  return 0;
}
int open(AlsaPcm** pcm, const char* /*name*/, int /*stream*/, int mode) {
  device.calls.emplace_back("open");
  if (device.openFails) return -ENOENT;
  if (device.busy && (mode & sound::alsa::kOpenNonBlocking) != 0) return -EBUSY;
  if (device.busy) device.calls.emplace_back("waited");
  *pcm = kPcm;
  return 0;
}
int setParams(AlsaPcm* /*pcm*/, int /*format*/, int /*access*/, unsigned /*channels*/,
              unsigned /*rate*/, int /*resample*/, unsigned /*latency*/) {
  return 0;
}
AlsaSignedFrames writeInterleaved(AlsaPcm* /*pcm*/, const void* buffer, AlsaFrames frames) {
  // The smallest limit wins: with 100 frames offered, framesPerWrite 64 and 50 of 80 bufferFrames
  // held, 30 are taken. The caller has to offer the rest again.
  const long taken = std::min(
      {static_cast<long>(frames), device.framesPerWrite, device.bufferFrames - device.held});
  if (taken == 0) return -EAGAIN;
  const auto* samples = static_cast<const std::int16_t*>(buffer);
  // One sample is copied for each frame, which fits 16-bit sound with one channel.
  device.samples.insert(device.samples.end(), samples, samples + taken);
  device.held += taken;
  return taken;
}
int wait(AlsaPcm* /*pcm*/, int /*timeout*/) {
  device.held = 0;
  return 1;
}
int recover(AlsaPcm* /*pcm*/, int error, int /*silent*/) {
  return error;
}
int state(AlsaPcm* /*pcm*/) {
  return device.state;
}
int start(AlsaPcm* /*pcm*/) {
  device.calls.emplace_back("start");
  device.state = sound::alsa::kStateRunning;
  return 0;
}
int delay(AlsaPcm* /*pcm*/, AlsaSignedFrames* frames) {
  *frames = device.queued;
  return 0;
}
int drain(AlsaPcm* /*pcm*/) {
  device.calls.emplace_back("drain");
  return 0;
}
int drop(AlsaPcm* /*pcm*/) {
  device.calls.emplace_back("drop");
  device.state = sound::alsa::kStatePrepared;
  return 0;
}
int prepare(AlsaPcm* /*pcm*/) {
  return 0;
}
int close(AlsaPcm* /*pcm*/) {
  device.calls.emplace_back("close");
  return 0;
}

}  // namespace

FakeAlsaDevice& fakeAlsaDevice() {
  return device;
}

sound::AlsaLibrary fakeAlsaLibrary() {
  // Matched by position, so the order here has to follow AlsaLibrary's.
  return {setErrorHandler, freeGlobal, open,  setParams, writeInterleaved, wait, recover, state,
          start,           delay,      drain, drop,      prepare,          close};
}

}  // namespace tolbrix::testing
