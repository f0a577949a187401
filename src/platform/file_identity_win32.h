#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "frame/input.h"

namespace tolbrix::platform {

// What tells one open file from another, as one of the system's queries answers for a handle.
struct FileIdentity {
  // 0 when the system does not say: Wine gives none for a descriptor a Unix shell handed over,
  // nor for any file on Z:, where two file systems can hold files of the same id.
  std::uint64_t volume = 0;
  std::array<std::uint8_t, 16> id{};
  // The file's times and size as they are now: two handles of one file agree on every one.
  std::array<std::int64_t, 5> state{};
  // The names the file has: with one, its final path is the only one it can have.
  std::uint32_t links = 0;
  // The handle's final path, normalised; empty when the system does not say.
  std::wstring_view path;
};

// Whether two identities are one file: a different id, or a different volume where both are
// known, is another file; the same id on the same volume is the same file. Where a volume is not
// known, the same id is the same file when both final paths are one; two final paths are two
// files when neither file has another name; otherwise the same id is the same file only when the
// state agrees too, and nothing tells when it does not.
frame::OwnOutput sameFile(const FileIdentity& a, const FileIdentity& b);

// The identities of two handles by the first query that answers for both: FileIdInfo (Windows 8
// on), then GetFileInformationByHandle, which older systems and more file systems answer, but
// Wine not for a descriptor a Unix shell handed over. Nothing when neither does. Their paths stay
// in static storage until the next call.
std::optional<std::pair<FileIdentity, FileIdentity>> identitiesOf(HANDLE a, HANDLE b);

}  // namespace tolbrix::platform
