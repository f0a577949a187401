#include "platform/sound/tone_outputs.h"

namespace tolbrix::platform {

std::unique_ptr<ToneOutput> openToneOutput() { return std::make_unique<SilentOutput>(); }

}  // namespace tolbrix::platform
