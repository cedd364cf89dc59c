/*
 * Tells from the attributes alone, without opening anything, whether a path exists or names a
 * file, and fetches the temporary folder.
 */
#include "system/file_presence.h"

#include <windows.h>

#include <array>

#include "system/path_text.h"

namespace tarn {

bool PathExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring SystemTempFolder() {
    std::array<wchar_t, 261> buffer{};
    DWORD length = ::GetTempPathW(260, buffer.data());
    // With too little room the call returns the size it needs, which is above 260; on success the
    // length leaves out the terminator.
    if (length == 0 || length > 260) return {};
    return WithTrailingBackslash(std::wstring(buffer.data(), length));
}

}  // namespace tarn
