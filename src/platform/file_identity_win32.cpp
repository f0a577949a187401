#include "platform/file_identity_win32.h"

#include <cstring>

namespace tolbrix::platform {
namespace {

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
  return identity;
}

}  // namespace

frame::OwnOutput sameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.id != b.id) return frame::OwnOutput::no;
  if (a.volume != 0 && b.volume != 0) {
    return a.volume == b.volume ? frame::OwnOutput::yes : frame::OwnOutput::no;
  }
  return a.state == b.state ? frame::OwnOutput::yes : frame::OwnOutput::cannotTell;
}

std::optional<std::pair<FileIdentity, FileIdentity>> identitiesOf(HANDLE a, HANDLE b) {
  // One query for both: the ids of two queries need not be alike.
  for (const auto query : {&byFileId, &byHandleInformation}) {
    const auto first = query(a);
    const auto second = first ? query(b) : std::nullopt;
    if (second) return std::pair{*first, *second};
  }
  return std::nullopt;
}

}  // namespace tolbrix::platform
