#pragma once

namespace tolbrix::frame {

// Exit codes: 0 after every report, 2 for a command line or an input file that cannot be used,
// 255 when the frame's own lower layer fails (standard output cannot be written).
enum class ExitCode : int { success = 0, unusable = 2, lowerLayerFailure = 255 };

}  // namespace tolbrix::frame
