// Text rules for folder and file paths; no file system access.
#pragma once

#include <string>

namespace tarn {

// The folder with exactly one backslash at its end.
std::wstring WithTrailingBackslash(const std::wstring& folder);
// The folder without backslashes at its end.
std::wstring WithoutTrailingBackslash(const std::wstring& folder);
// Folder and name joined by exactly one backslash, whichever of them
// already carries one.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
// Case-insensitive equality, as Windows compares file names.
bool SamePath(const std::wstring& a, const std::wstring& b);
// True when path is folder itself or lies anywhere below it; both in full
// form, compared regardless of case. An empty text is inside nothing.
// A full local path in the "\\?\" form when it is too long for the plain
// one (the temporary and backup names add to an item's path); shorter and
// other paths unchanged.
std::wstring ExtendedLengthPath(const std::wstring& path);
bool IsSameOrInsideFolder(const std::wstring& folder, const std::wstring& path);

}  // namespace tarn
