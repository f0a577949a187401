#pragma once

namespace tolbrix::frame {

// The tones, as the end of the run sees them.
class ToneSession {
 public:
  ToneSession() = default;
  ToneSession(const ToneSession&) = delete;
  ToneSession& operator=(const ToneSession&) = delete;
  virtual ~ToneSession() = default;

  // Lets every queued tone play to its end, then stops the player: speaker silent, queue empty.
  // Returns at the latest half a second after the tones' end, whatever the sound device does.
  virtual void finish() = 0;
};

}  // namespace tolbrix::frame
