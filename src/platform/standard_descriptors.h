#pragma once

namespace tolbrix::platform {

// Occupies each of standard input, output and error that the process was started without, with
// /dev/null opened so that it still fails as a closed one does: write-only for input, read-only
// for the outputs, so that a read or a write there is still EBADF. Otherwise the first file the
// program or a library opens would get the number, and the notice could land on a terminal the
// sound opened. Called before anything is opened.
void occupyClosedStandardDescriptors();

}  // namespace tolbrix::platform
