#pragma once

#include <span>

namespace tolbrix::platform {

// Makes the process ready for the program, before anything is opened, and returns the words of
// its command line after the program's name. What that takes is the platform's own: on POSIX,
// each of standard input, output and error the process was started without is occupied with
// /dev/null, opened so that it still fails as a closed one does (write-only for input, read-only
// for the outputs), since otherwise the first file the program or a library opens would take the
// number, and the notice could land on a terminal the sound opened.
std::span<const char* const> startProcess(int argc, char** argv);

}  // namespace tolbrix::platform
