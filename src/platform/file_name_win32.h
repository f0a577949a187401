#pragma once

#include <string_view>

namespace tolbrix::platform {

// The name the wide file calls take for `name`, a file name of the command line in WTF-8: its
// UTF-16 as it is, or, when its full path has MAX_PATH characters or more, which the plain form
// cannot reach, that full path in the \\?\ form, which reaches 32767 (\\?\UNC\ for a share).
// Null with the errno in `error` for a name that no Windows file can have. The name stays in
// static storage until the next call.
const wchar_t* systemFileName(std::string_view name, int& error);

}  // namespace tolbrix::platform
