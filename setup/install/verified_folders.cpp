/*
 * Walks from a folder up to the nearest one already accepted, then checks the collected paths
 * downwards. The mutex is held throughout, so two threads cannot change the remembered set at
 * once.
 */
#include "install/verified_folders.h"

#include <vector>

#include "system/path_text.h"

namespace tarn {

VerifiedFolders::VerifiedFolders(const std::wstring& root, AttributesOf attributesOf)
    : root_(WithoutTrailingBackslash(root)), attributesOf_(std::move(attributesOf)) {
    if (!attributesOf_) {
        attributesOf_ = [](const std::wstring& path) {
            return ::GetFileAttributesW(ExtendedLengthPath(path).c_str());
        };
    }
}

VerifiedFolders::Verdict VerifiedFolders::Check(const std::wstring& folder) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Up to the nearest folder already seen, or to the root.
    std::vector<std::wstring> unseen;
    std::wstring at = folder;
    while (!plain_.count(at)) {
        unseen.push_back(at);
        const size_t split = at.find_last_of(L'\\');
        // With root C:\App, the folder C:\App\a\b collects itself, C:\App\a and C:\App, then
        // stops.
        if (at.size() <= root_.size() || split == std::wstring::npos || split < root_.size()) break;
        at.resize(split);
    }
    // Going root first, a path enters plain_ only after those above it have passed, which is why
    // the walk may stop at a known one.
    for (auto it = unseen.rbegin(); it != unseen.rend(); ++it) {
        const DWORD attributes = attributesOf_(*it);
        if (attributes == INVALID_FILE_ATTRIBUTES) return Verdict::Missing;
        // Tested before the directory flag, since a junction carries both.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Verdict::Link;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Verdict::Missing;
        plain_.insert(*it);
    }
    return Verdict::Plain;
}

}  // namespace tarn
