#pragma once

namespace tolbrix::platform {

// The errno that names the Windows error `error` (GetLastError's), so that every message says
// what the same failure says on Linux: ERROR_FILE_NOT_FOUND is ENOENT, "No such file or
// directory"; a pipe whose reader has gone is EPIPE, "Broken pipe"; and so on. EIO for the rest.
int errnoOfWindowsError(unsigned long error);

}  // namespace tolbrix::platform
