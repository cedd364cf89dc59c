#include "system/program_path.h"

#include <windows.h>

#include <shlwapi.h>

namespace tarn {
namespace {

// Windows path buffers: 259 characters and the terminator.
constexpr DWORD kPathBuffer = MAX_PATH;

void LowerInPlace(std::wstring& text) {
    if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
}

}  // namespace

void NormalizeProgramPath(std::wstring& path) {
    if (path.empty() || path.size() >= kPathBuffer) {
        path.clear();
        return;
    }
    wchar_t full[kPathBuffer] = {};
    const DWORD length = ::GetFullPathNameW(path.c_str(), kPathBuffer, full, nullptr);
    // A longer full form is not written into the buffer; the system only
    // answers the size it would need.
    if (length >= kPathBuffer) {
        path.clear();
        return;
    }
    if (length != 0) path.assign(full, length);
    LowerInPlace(path);
}

bool SameProgramPath(const std::wstring& normalisedA, const std::wstring& normalisedB) {
    return !normalisedA.empty() && SameProgramName(normalisedA, normalisedB);
}

bool SameProgramName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    std::wstring lowerA = a;
    std::wstring lowerB = b;
    LowerInPlace(lowerA);
    LowerInPlace(lowerB);
    return lowerA == lowerB;
}

bool LiesDirectlyInFolder(const std::wstring& folder, const std::wstring& moduleName,
                          const std::wstring& modulePath) {
    // PathCombineW writes into a fixed buffer of 260 characters, and not every
    // version refuses a longer result; a cut one could equal another path.
    if (moduleName.empty() || folder.size() + 1 + moduleName.size() >= kPathBuffer) return false;
    wchar_t combined[kPathBuffer] = {};
    if (!::PathCombineW(combined, folder.c_str(), moduleName.c_str())) return false;
    return modulePath == combined;
}

}  // namespace tarn
