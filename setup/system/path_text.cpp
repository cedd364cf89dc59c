/*
 * Reshapes and compares Windows paths purely as strings. JoinPath and IsSameOrInsideFolder first
 * strip trailing backslashes, so either spelling of a folder works there. SamePath strips nothing:
 * to it, "C:\App" and "C:\App\" differ.
 */
#include "system/path_text.h"

#include <windows.h>

namespace tarn {

std::wstring WithoutTrailingBackslash(const std::wstring& folder) {
    const size_t end = folder.find_last_not_of(L'\\');
    // "C:\" becomes "C:", which Windows reads as the current folder of that drive, so add the
    // backslash again before opening it.
    return end == std::wstring::npos ? std::wstring() : folder.substr(0, end + 1);
}

std::wstring WithTrailingBackslash(const std::wstring& folder) {
    return WithoutTrailingBackslash(folder) + L'\\';
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    const size_t start = name.find_first_not_of(L'\\');
    const std::wstring rest = start == std::wstring::npos ? std::wstring() : name.substr(start);
    return WithTrailingBackslash(folder) + rest;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    // Upper-casing both sides is how the file system compares names, and
    // unlike CompareStringOrdinal it keeps the program loadable on XP, where
    // it has to say that XP is not supported.
    std::wstring upperA = a;
    std::wstring upperB = b;
    ::CharUpperBuffW(upperA.data(), static_cast<DWORD>(upperA.size()));
    ::CharUpperBuffW(upperB.data(), static_cast<DWORD>(upperB.size()));
    return upperA == upperB;
}

std::wstring ExtendedLengthPath(const std::wstring& path) {
    const bool localFull = path.size() > 2 && path[1] == L':' && path[2] == L'\\';
    // The prefix starts at 259 characters (260 - 1). Relative, UNC and already prefixed paths fail
    // the drive test.
    if (path.size() < MAX_PATH - 1 || !localFull) return path;
    return L"\\\\?\\" + path;
}

bool IsSameOrInsideFolder(const std::wstring& folder, const std::wstring& path) {
    const std::wstring outer = WithoutTrailingBackslash(folder);
    const std::wstring inner = WithoutTrailingBackslash(path);
    if (outer.empty() || inner.empty() || inner.size() < outer.size()) return false;
    if (!SamePath(inner.substr(0, outer.size()), outer)) return false;
    // The next character must be a separator: "C:\App" contains "C:\App\bin" but not "C:\Apple".
    return inner.size() == outer.size() || inner[outer.size()] == L'\\';
}

}  // namespace tarn
