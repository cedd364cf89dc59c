#include "install/registry_value.h"

#include <array>
#include <string_view>

namespace tarn {

bool ReadBoundedString(HKEY key, const wchar_t* name, std::wstring& text) {
    constexpr DWORD kCharacters = 260;
    // Zero-filled, so an unterminated value that fits reads as a text.
    std::array<wchar_t, kCharacters> buffer{};
    DWORD type = 0;
    DWORD bytes = kCharacters * sizeof(wchar_t);
    LSTATUS status = ::RegQueryValueExW(key, name, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    // 260 characters without a terminator fill the buffer: the value is
    // longer than a path may be, and reading on would leave the buffer.
    const size_t length = std::wstring_view(buffer.data(), kCharacters).find(L'\0');
    if (length == std::wstring_view::npos) return false;
    text.assign(buffer.data(), length);
    return true;
}

bool WriteString(HKEY key, const wchar_t* name, const std::wstring& text) {
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            bytes) == ERROR_SUCCESS;
}

}  // namespace tarn
