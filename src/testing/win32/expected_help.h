#pragma once

// What the help says that is the platform's own, on Windows: /? besides --help, and the README.txt
// of the zip.
namespace tolbrix::testing {

inline constexpr const char* kHelpOptionLine = "  /?, --help       display this help and exit\n";
inline constexpr const char* kDocumentationLine =
    "Full documentation: README.txt, beside tolbrix.exe\n";

}  // namespace tolbrix::testing
