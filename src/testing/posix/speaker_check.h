#pragma once

#include <unistd.h>

#include "sound/machine_devices_linux.h"

namespace tolbrix::testing {

// Whether this machine has a PC speaker the program would play on, before any other device the
// test means to see. The test links the sound library for it.
inline bool machineHasASpeaker() {
  const int fd = sound::openPcSpeakerDevice();
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

}  // namespace tolbrix::testing
