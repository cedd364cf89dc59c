// The folders on the way to an extraction's items, each looked at once per
// extraction: none may be a junction or symbolic link, through which the
// elevated installer would write, or set files aside, somewhere else.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

namespace tarn {

// Windows' word for a reparse point met where none may be
// (ERROR_REPARSE_POINT_ENCOUNTERED, which MinGW's headers lack).
constexpr DWORD kLinkOnTheWayError = 4395;

class VerifiedFolders {
public:
    enum class Verdict {
        Plain,    // it and every folder above it up to the root: real folders
        Missing,  // a folder on the way does not exist (or is a file)
        Link,     // a folder on the way is a junction or link
    };
    // The attributes of a path, INVALID_FILE_ATTRIBUTES when it is missing.
    using AttributesOf = std::function<DWORD(const std::wstring&)>;

    // root: the extraction folder, backslashes only, with or without a
    // trailing one. attributesOf stands in for the file system in tests.
    explicit VerifiedFolders(const std::wstring& root, AttributesOf attributesOf = nullptr);
    VerifiedFolders(const VerifiedFolders&) = delete;
    VerifiedFolders& operator=(const VerifiedFolders&) = delete;

    // The folder (the root or below it, no trailing backslash) and those
    // above it up to the root. Only Plain folders are remembered: a missing
    // one is looked at again once it has been made. Safe from two threads.
    [[nodiscard]] Verdict Check(const std::wstring& folder);

private:
    std::mutex mutex_;
    const std::wstring root_;
    AttributesOf attributesOf_;
    std::unordered_set<std::wstring> plain_;
};

}  // namespace tarn
