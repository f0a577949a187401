#pragma once

// What the help says that is the platform's own, on Linux: --help alone, and the man page.
namespace tolbrix::testing {

inline constexpr const char* kHelpOptionLine = "      --help       display this help and exit\n";
inline constexpr const char* kDocumentationLine = "Full documentation: man tolbrix\n";

}  // namespace tolbrix::testing
