#include "system/program_path.h"

#include <windows.h>

#include <shlwapi.h>

#include "system/path_text.h"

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

bool LiesDirectlyInFolder(const std::wstring& folder, const std::wstring& programPath) {
    const wchar_t* name = ::PathFindFileNameW(programPath.c_str());
    if (folder.empty() || *name == L'\0') return false;
    // PathCombineW writes into a fixed buffer of 260 characters, and not every
    // version refuses a longer result; a cut one could equal another path.
    // Resolving "." and ".." only shortens the joined text.
    if (JoinPath(folder, name).size() >= kPathBuffer) return false;
    wchar_t combined[kPathBuffer] = {};
    if (!::PathCombineW(combined, folder.c_str(), name)) return false;
    return SamePath(combined, programPath);
}

}  // namespace tarn
