// The decisions of an extraction that need no file system: the folder and
// item path texts, times, attributes and the progress share of one item.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// The folder with a backslash appended unless it already ends with "\" or "/".
std::wstring ExtractionFolderText(const std::wstring& folder);

// The archive's item path in Windows form (backslashes, no trailing
// separator); nothing when it is empty, absolute, names a drive or stream,
// climbs out of the extraction folder with "..", or has a component that
// Windows would not keep as written (see IsRefusedComponent).
std::optional<std::wstring> WindowsItemPath(const std::wstring& archivePath);

// A component Windows opens as something other than a file of that name: a
// device ("NUL", "con.txt", "COM1.tar.gz"), or a name ending in a dot or a
// space, which Windows strips, so that "a." would write "a". Empty too.
bool IsRefusedComponent(std::wstring_view component);

// An item path in the form in which two paths naming the same file compare
// equal: Windows names ignore case.
std::wstring CaseFoldedPath(const std::wstring& windowsPath);

// A time given as seconds and nanoseconds since 1970 as a FILETIME; nothing
// before 1601 or with nanoseconds out of range.
std::optional<FILETIME> FileTimeFromUnix(std::int64_t seconds, long nanoseconds);

// A POSIX mode without any write permission: the item was read-only.
bool IsReadOnlyMode(unsigned mode);

// installProgress after done of count items, from where it stood before
// the first: 60 points spread evenly; start when count is 0.
float ProgressAfterItems(double start, std::uint32_t done, std::uint32_t count);

// Whether the window would show another whole percentage: only then is the
// progress worth a message, which costs the window a repaint and the
// worker a trip to the system.
bool ShowsAnotherPercent(float before, float after);

}  // namespace tarn
