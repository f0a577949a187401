// A stand-in for the sound library with every function the program binds, each of the type the
// program calls it by. Each fails, so that nothing can be opened through it: only loading it by
// name matters.
#include "sound/alsa_device_linux.h"

using tolbrix::sound::AlsaErrorHandler;
using tolbrix::sound::AlsaFrames;
using tolbrix::sound::AlsaPcm;
using tolbrix::sound::AlsaSignedFrames;

extern "C" {
int snd_lib_error_set_handler(AlsaErrorHandler /*handler*/) {
  return -1;
}
int snd_config_update_free_global() {
  return -1;
}
int snd_pcm_open(AlsaPcm** /*pcm*/, const char* /*name*/, int /*stream*/, int /*mode*/) {
  return -1;
}
int snd_pcm_set_params(AlsaPcm* /*pcm*/, int /*format*/, int /*access*/, unsigned /*channels*/,
                       unsigned /*rate*/, int /*resample*/, unsigned /*latency*/) {
  return -1;
}
AlsaSignedFrames snd_pcm_writei(AlsaPcm* /*pcm*/, const void* /*buffer*/, AlsaFrames /*frames*/) {
  return -1;
}
int snd_pcm_wait(AlsaPcm* /*pcm*/, int /*timeout*/) {
  return -1;
}
int snd_pcm_recover(AlsaPcm* /*pcm*/, int /*error*/, int /*silent*/) {
  return -1;
}
int snd_pcm_state(AlsaPcm* /*pcm*/) {
  return -1;
}
int snd_pcm_start(AlsaPcm* /*pcm*/) {
  return -1;
}
int snd_pcm_delay(AlsaPcm* /*pcm*/, AlsaSignedFrames* /*frames*/) {
  return -1;
}
int snd_pcm_drain(AlsaPcm* /*pcm*/) {
  return -1;
}
int snd_pcm_drop(AlsaPcm* /*pcm*/) {
  return -1;
}
int snd_pcm_prepare(AlsaPcm* /*pcm*/) {
  return -1;
}
int snd_pcm_close(AlsaPcm* /*pcm*/) {
  return -1;
}
}
