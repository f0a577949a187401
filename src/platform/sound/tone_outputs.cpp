/*
 * Picks the machine's tone output by trying ALSA, then the PC speaker, then the terminal bell. An
 * opener that returns null or throws a standard exception passes the turn to the next, and
 * SilentOutput ends the chain, so callers get an object even on a machine without sound.
 */
#include "platform/sound/tone_outputs.h"

#include <exception>

#include "platform/sound/alsa_output.h"
#include "platform/sound/pc_speaker.h"
#include "platform/sound/terminal_bell.h"

namespace tolbrix::platform {
namespace {

using namespace sound;

std::unique_ptr<ToneOutput> openAlsa() {
  auto library = loadAlsaLibrary();
  if (!library) return nullptr;
  auto stream = AlsaStream::openDefault(std::move(library));
  if (!stream) return nullptr;
  return std::make_unique<AlsaOutput>(std::move(stream));
}

std::unique_ptr<ToneOutput> openSpeaker() {
  auto speaker = openPcSpeaker();
  if (!speaker) return nullptr;
  // The speaker only switches on and off, so a timer thread supplies the tone's start and end.
  return std::make_unique<TimedToneOutput>(std::move(speaker));
}

std::unique_ptr<ToneOutput> openBell() {
  auto bell = openTerminalBell();
  if (!bell) return nullptr;
  return std::make_unique<TimedToneOutput>(std::move(bell));
}

// An output that cannot start its thread is as good as absent: the next one is tried.
std::unique_ptr<ToneOutput> tryOpening(std::unique_ptr<ToneOutput> (*open)()) {
  try {
    return open();
  } catch (const std::exception&) {
    // Unwinding has already destroyed the device object, so a speaker is closed before the bell is
    // tried.
    return nullptr;
  }
}

}  // namespace

std::unique_ptr<ToneOutput> openToneOutput() {
  for (auto* open : {openAlsa, openSpeaker, openBell}) {
    if (auto output = tryOpening(open)) return output;
  }
  return std::make_unique<SilentOutput>();
}

}  // namespace tolbrix::platform
