// The decisions of the install-start checks, as text rules: what the target
// and user-data folders become and whether they, and the free space, will do.
#pragma once

#include <windows.h>

#include <string>

namespace tarn {

// Path buffers of the checks hold this many characters, the null included.
constexpr size_t kStartCheckPathChars = MAX_PATH;

// The edit's text canonicalised as the system combines a path with an empty
// second part, with a final backslash; empty when it does not fit the buffer.
std::wstring NormalizeTargetFolder(const std::wstring& text);

// At least "X:" and something more: a relative or empty text will not do.
[[nodiscard]] bool IsUsableTargetFolder(const std::wstring& folder);

// The folder with productDirName appended unless it already holds it
// (case-sensitive), and a final backslash.
std::wstring CompleteWithProductDir(const std::wstring& folder, const std::wstring& productDirName);

// The registered folder counts as chosen when the texts match regardless of case.
[[nodiscard]] bool IsRegisteredFolder(const std::wstring& target, const std::wstring& registered);

// At least one whole GiB free.
[[nodiscard]] bool HasEnoughFreeSpace(ULONGLONG freeBytes);

// After creating the target folder: a failure unless something was made or
// the thread's last error is 0 or "already exists".
[[nodiscard]] bool FolderCreationFailed(bool made, DWORD lastError);

// "X:\" of the drive the folder names: what precedes its first ':'.
std::wstring FreeSpaceRoot(const std::wstring& folder);

// "X:\..." that exists, or whose probe failed with anything but an invalid
// name (a folder still to be made is fine).
[[nodiscard]] bool IsUsableUserDataText(const std::wstring& text, bool exists, DWORD probeError);

// The create-failure box's first line: the bundle text and "(code)".
std::wstring CreateFailureText(const std::wstring& bundleText, DWORD error);

}  // namespace tarn
