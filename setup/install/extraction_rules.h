// The decisions of an extraction that need no file system: the folder and
// item path texts, times, attributes and the progress share of one item.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tarn {

// The folder with a backslash appended unless it already ends with "\" or "/".
std::wstring ExtractionFolderText(const std::wstring& folder);

// The archive's item path in Windows form (backslashes, no trailing
// separator); nothing when it is empty, absolute, names a drive or stream,
// or climbs out of the extraction folder with "..".
std::optional<std::wstring> WindowsItemPath(const std::wstring& archivePath);

// A time given as seconds and nanoseconds since 1970 as a FILETIME; nothing
// before 1601 or with nanoseconds out of range.
std::optional<FILETIME> FileTimeFromUnix(std::int64_t seconds, long nanoseconds);

// A POSIX mode without any write permission: the item was read-only.
bool IsReadOnlyMode(unsigned mode);

// installProgress after done of count items, from where it stood before
// the first: 60 points spread evenly; start when count is 0.
float ProgressAfterItems(double start, std::uint32_t done, std::uint32_t count);

}  // namespace tarn
