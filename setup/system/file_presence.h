// Small questions to the file system that several steps ask.
#pragma once

#include <string>

namespace tarn {

// True when a file or folder of that name exists.
bool PathExists(const std::wstring& path);
// True when a file (not a folder) of that name exists.
bool FileExists(const std::wstring& path);
// The system's temporary folder, ending with a backslash; empty when it
// does not fit a path.
std::wstring SystemTempFolder();

}  // namespace tarn
