/*
 * Converts between UTF-16 and byte strings in two passes: the first call asks how much room the
 * result needs, the second fills a string of that size. ToUtf8 and ToOemText only choose the code
 * page for ToCodePage, and FromUtf8 takes the same steps in the other direction.
 */
#include "report/text_encoding.h"

#include <windows.h>

#include <climits>

namespace tarn {

std::string ToCodePage(std::wstring_view text, unsigned codePage) {
    // The system call takes the length as an int and treats 0 as an error, so both ends are caught
    // first.
    if (text.empty() || text.size() > INT_MAX) return {};
    // The length is passed because a view need not end with a terminator; none is counted in the
    // result either.
    const int length = static_cast<int>(text.size());
    int needed =
        ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string result(static_cast<size_t>(needed), '\0');
    int written = ::WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), needed,
                                        nullptr, nullptr);
    if (written <= 0) return {};
    result.resize(static_cast<size_t>(written));
    return result;
}

std::string ToUtf8(std::wstring_view text) {
    return ToCodePage(text, CP_UTF8);
}

std::string ToOemText(std::wstring_view text) {
    return ToCodePage(text, ::GetOEMCP());
}

std::wstring FromUtf8(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    int needed = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring result(static_cast<size_t>(needed), L'\0');
    int written = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, result.data(), needed);
    if (written <= 0) return {};
    result.resize(static_cast<size_t>(written));
    return result;
}

}  // namespace tarn
