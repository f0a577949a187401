#pragma once

namespace tolbrix::platform::sound {

// Sets the speaker behind `fd` to `frequency` Hz, 0 for off. Async-signal-safe.
bool writeSpeakerTone(int fd, int frequency);

// While armed, a signal that ends the process turns the speaker behind `fd` off first, then takes
// its course as before: the handler found at arming runs, or the default action. The speaker
// keeps sounding after the process is gone otherwise.
void armSpeakerSignals(int fd);
// Sets the armed speaker to `frequency` Hz, unless a signal has silenced it. A handler that comes
// meanwhile on another thread silences the speaker after this write, so no tone outlives the
// process.
bool writeArmedSpeakerTone(int frequency);
// Back to the handlers found at arming, where nobody has replaced ours since.
void disarmSpeakerSignals();

}  // namespace tolbrix::platform::sound
