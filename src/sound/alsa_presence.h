#pragma once

namespace tolbrix::sound {

// Whether ALSA's configuration could lead to a playback device on this machine. Loading the
// library and reading its configuration costs several times a whole run, so a bad date on a
// machine with no sound set up skips it. It may: when ALSA_CONFIG_PATH or ALSA_CONFIG_DIR is set,
// when any of the files and folders ALSA's own configuration loads exists (/etc/asound.conf,
// /etc/alsa/conf.d, ~/.asoundrc, ~/.config/alsa/asoundrc and the others below), or when /dev/snd
// holds a device. Without them ALSA's default device is a sound card, and there is none.
//
// `root` is put before every path and `getenv` reads the environment: tests give their own.
bool alsaMayFindADevice(const char* root = "", char* (*getenv)(const char*) = nullptr);

}  // namespace tolbrix::sound
