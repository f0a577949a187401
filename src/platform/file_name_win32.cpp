#include "platform/file_name_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/wtf8.h"

namespace tolbrix::platform {
namespace {

// The longest path the system takes, in UTF-16 units, its end not counted.
constexpr std::size_t kLongestPath = 32767;
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kSharePrefix = L"\\\\?\\UNC\\";

// Static, not on the stack, which may be small: their pages are touched only as they are written.
std::array<wchar_t, kLongestPath + 1> givenName;
// The full path is written after room for the longer prefix, which then goes in front of it.
std::array<wchar_t, kSharePrefix.size() + kLongestPath + 1> longName;

bool startsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// \\?\ and \\.\ names are the system's own forms already, taken as they are.
bool isSystemForm(std::wstring_view name) {
  return startsWith(name, kLongPrefix) || startsWith(name, L"\\\\.\\");
}

// `name` as the system resolves it (the current folder, . and .., / as \), in the \\?\ form when
// it is too long for the plain one; `name` itself otherwise, and when it cannot be resolved.
const wchar_t* reachableForm(const wchar_t* name) {
  wchar_t* const path = longName.data() + kSharePrefix.size();
  const DWORD room = kLongestPath + 1;
  const DWORD length = ::GetFullPathNameW(name, room, path, nullptr);
  if (length < MAX_PATH || length >= room) return name;
  // \\server\share\x is \\?\UNC\server\share\x: the prefix takes the place of the two backslashes.
  const bool share = startsWith(std::wstring_view(path, length), L"\\\\");
  const std::wstring_view prefix = share ? kSharePrefix : kLongPrefix;
  wchar_t* const start = path + (share ? 2 : 0) - prefix.size();
  std::copy(prefix.begin(), prefix.end(), start);
  return start;
}

}  // namespace

const wchar_t* systemFileName(std::string_view name, int& error) {
  const Converted converted =
      utf16FromWtf8(name, std::span<wchar_t>(givenName.data(), kLongestPath));
  if (converted.problem != Converted::Problem::none) {
    // Bytes that are no WTF-8 come from no command line of Windows, and name nothing there.
    error = converted.problem == Converted::Problem::noRoom ? ENAMETOOLONG : ENOENT;
    return nullptr;
  }
  givenName[converted.size] = L'\0';
  if (isSystemForm(std::wstring_view(givenName.data(), converted.size))) return givenName.data();
  return reachableForm(givenName.data());
}

}  // namespace tolbrix::platform
