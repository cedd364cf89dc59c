/*
 * Decides on folder texts, sizes and error codes that callers have already obtained, without
 * touching the disk itself. The target is normalised first, because the later rules count on its
 * drive prefix and final backslash.
 */
#include "ui/start_checks.h"

#include <shlwapi.h>

#include <cwchar>

#include "system/path_text.h"

namespace tarn {

std::wstring NormalizeTargetFolder(const std::wstring& text) {
    // PathCombineW writes up to MAX_PATH characters; a longer input fails.
    if (text.size() >= kStartCheckPathChars) return std::wstring();
    wchar_t combined[kStartCheckPathChars] = {};
    // The empty result is what IsUsableTargetFolder then rejects.
    if (!::PathCombineW(combined, text.c_str(), L"")) return std::wstring();
    std::wstring folder(combined);
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    return folder;
}

bool IsUsableTargetFolder(const std::wstring& folder) {
    return folder.size() >= 3 && folder[1] == L':';
}

std::wstring CompleteWithProductDir(const std::wstring& folder,
                                    const std::wstring& productDirName) {
    std::wstring completed = folder;
    // The name is joined on as it stands: "D:\Apps\" with "Tarn" becomes "D:\Apps\Tarn\", which a
    // second call leaves unchanged.
    if (completed.find(productDirName) == std::wstring::npos) completed += productDirName;
    if (completed.empty() || completed.back() != L'\\') completed += L'\\';
    return completed;
}

bool IsRegisteredFolder(const std::wstring& target, const std::wstring& registered) {
    return SamePath(target, registered);
}

bool HasEnoughFreeSpace(ULONGLONG freeBytes) {
    // Integer division drops the fraction: 1073741823 bytes give 0 and fail, one more passes.
    return freeBytes / (1ULL << 30) >= 1;
}

bool FolderCreationFailed(bool made, DWORD lastError) {
    return !made && lastError != ERROR_SUCCESS && lastError != ERROR_ALREADY_EXISTS;
}

std::wstring FreeSpaceRoot(const std::wstring& folder) {
    return folder.substr(0, folder.find(L':')) + L":\\";
}

bool IsUsableUserDataText(const std::wstring& text, bool exists, DWORD probeError) {
    if (text.size() < 3 || text[1] != L':' || text[2] != L'\\') return false;
    return exists || probeError != ERROR_INVALID_NAME;
}

std::wstring CreateFailureText(const std::wstring& bundleText, DWORD error) {
    // Room for the longest int: "(-2147483648)" and its null take 14.
    wchar_t code[16];
    std::swprintf(code, 16, L"(%d)", static_cast<int>(error));
    return bundleText + code;
}

}  // namespace tarn
