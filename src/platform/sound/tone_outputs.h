#pragma once

#include <memory>

#include "platform/tone_player.h"

namespace tolbrix::platform {

// The first output of this machine that can sound; silence when none can.
std::unique_ptr<ToneOutput> openToneOutput();

}  // namespace tolbrix::platform
