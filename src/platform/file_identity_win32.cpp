#include "platform/file_identity_win32.h"

#include <cstring>

namespace tolbrix::platform {
namespace {

// The longest path the system gives, in UTF-16 units, its end not counted.
constexpr DWORD kLongestPath = 32767;

// Static, not on the stack, which may be small: their pages are touched only as they are written.
std::array<std::array<wchar_t, kLongestPath + 1>, 2> finalPaths;

std::int64_t number(LARGE_INTEGER value) {
  return value.QuadPart;
}

std::int64_t number(FILETIME time) {
  return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32U) |
                                   time.dwLowDateTime);
}

std::optional<FileIdentity> byFileId(HANDLE handle) {
  FILE_ID_INFO file{};
  FILE_BASIC_INFO times{};
  FILE_STANDARD_INFO size{};
  if (::GetFileInformationByHandleEx(handle, FileIdInfo, &file, sizeof file) == 0 ||
      ::GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times) == 0 ||
      ::GetFileInformationByHandleEx(handle, FileStandardInfo, &size, sizeof size) == 0) {
    return std::nullopt;
  }
  FileIdentity identity;
  identity.volume = file.VolumeSerialNumber;
  std::memcpy(identity.id.data(), file.FileId.Identifier, identity.id.size());
  identity.state = {number(times.CreationTime), number(times.LastAccessTime),
                    number(times.LastWriteTime), number(times.ChangeTime), number(size.EndOfFile)};
  identity.links = size.NumberOfLinks;
  return identity;
}

std::optional<FileIdentity> byHandleInformation(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION file{};
  if (::GetFileInformationByHandle(handle, &file) == 0) return std::nullopt;
  FileIdentity identity;
  identity.volume = file.dwVolumeSerialNumber;
  const std::uint64_t index = (std::uint64_t{file.nFileIndexHigh} << 32U) | file.nFileIndexLow;
  std::memcpy(identity.id.data(), &index, sizeof index);
  const auto size =
      static_cast<std::int64_t>((std::uint64_t{file.nFileSizeHigh} << 32U) | file.nFileSizeLow);
  identity.state = {number(file.ftCreationTime), number(file.ftLastAccessTime),
                    number(file.ftLastWriteTime), 0, size};
  identity.links = file.nNumberOfLinks;
  return identity;
}

// The final path of `handle` in `room`; empty when the system gives none or it does not fit.
std::wstring_view finalPath(HANDLE handle, std::array<wchar_t, kLongestPath + 1>& room) {
  const DWORD length = ::GetFinalPathNameByHandleW(handle, room.data(), kLongestPath + 1,
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= room.size()) return {};
  return {room.data(), length};
}

}  // namespace

frame::OwnOutput sameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.id != b.id) return frame::OwnOutput::no;
  if (a.volume != 0 && b.volume != 0) {
    return a.volume == b.volume ? frame::OwnOutput::yes : frame::OwnOutput::no;
  }
  if (!a.path.empty() && !b.path.empty()) {
    if (a.path == b.path) return frame::OwnOutput::yes;
    // A hard link is the same file under another path.
    if (a.links == 1 && b.links == 1) return frame::OwnOutput::no;
  }
  return a.state == b.state ? frame::OwnOutput::yes : frame::OwnOutput::cannotTell;
}

std::optional<std::pair<FileIdentity, FileIdentity>> identitiesOf(HANDLE a, HANDLE b) {
  // One query for both: the ids of two queries need not be alike.
  for (const auto query : {&byFileId, &byHandleInformation}) {
    const auto first = query(a);
    const auto second = first ? query(b) : std::nullopt;
    if (!second) continue;
    std::pair identities{*first, *second};
    identities.first.path = finalPath(a, finalPaths[0]);
    identities.second.path = finalPath(b, finalPaths[1]);
    return identities;
  }
  return std::nullopt;
}

}  // namespace tolbrix::platform
