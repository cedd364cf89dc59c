#include "system/path_text.h"

#include <windows.h>

namespace tarn {

std::wstring WithoutTrailingBackslash(const std::wstring& folder) {
    const size_t end = folder.find_last_not_of(L'\\');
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
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace tarn
