/*
 * Converts layout attribute text into numbers, rectangles, sizes, colours and booleans, and adapts
 * lengths and image names to a DPI. Text that does not fit gives an empty optional, never a
 * partial result. Rectangles and sizes go through ParseInts, which hands each part to ParseInt, so
 * both share its rules for blanks, signs and digits.
 */
#include "kit/attribute_parse.h"

#include <cwctype>
#include <vector>

namespace tarn::kit {
namespace {

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits at commas and parses each part; fails unless exactly count numbers.
bool ParseInts(std::wstring_view text, int* out, size_t count) {
    size_t found = 0;
    while (true) {
        size_t comma = text.find(L',');
        std::optional<int> value = ParseInt(text.substr(0, comma));
        // The count test comes before the write, so a surplus number cannot land past the end of
        // out. An empty part, as in "1,,3" or after a trailing comma, already fails in ParseInt.
        if (!value || found == count) return false;
        out[found++] = *value;
        if (comma == std::wstring_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return found == count;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

std::optional<int> ParseInt(std::wstring_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    // Nine digits make at most 999999999, which fits an int, so the loop cannot overflow. Leading
    // zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return negative ? -value : value;
}

std::optional<RECT> ParseRect(std::wstring_view text) {
    int v[4];
    if (!ParseInts(text, v, 4)) return std::nullopt;
    return RECT{v[0], v[1], v[2], v[3]};
}

std::optional<SIZE> ParseSize(std::wstring_view text) {
    int v[2];
    if (!ParseInts(text, v, 2)) return std::nullopt;
    return SIZE{v[0], v[1]};
}

std::optional<DWORD> ParseColor(std::wstring_view text) {
    text = Trim(text);
    if (text.empty() || text.front() != L'#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    DWORD value = 0;
    for (wchar_t c : text) {
        int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        // Each digit pushes the earlier ones up by four bits, so "#FF8000" gives 0xFF8000 and,
        // with the opaque alpha added below, 0xFFFF8000.
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    if (text.size() == 6) value |= 0xFF000000u;
    return value;
}

std::optional<bool> ParseBool(std::wstring_view text) {
    text = Trim(text);
    auto equals = [&](std::wstring_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            // Only the text is lowered, so the word must be passed in lower case.
            if (std::towlower(text[i]) != word[i]) return false;
        }
        return true;
    };
    if (equals(L"true")) return true;
    if (equals(L"false")) return false;
    return std::nullopt;
}

int ScaleLength(int length, int dpi) {
    // The product is formed in 64 bits so that a large length cannot overflow. At 144 DPI, 15
    // gives 22 and -15 gives -22, since division truncates towards zero.
    return static_cast<int>(static_cast<long long>(length) * dpi / 96);
}

int ScalePercent(int dpi) {
    // Takes the largest step the DPI reaches: 120 stays at 100, and 168 gives 150.
    if (dpi >= 192) return 200;
    if (dpi >= 144) return 150;
    return 100;
}

std::wstring ScaledFileName(std::wstring_view name, int percent) {
    std::wstring result(name);
    if (percent == 100) return result;
    size_t dot = result.rfind(L'.');
    size_t slash = result.find_last_of(L"/\\");
    // A dot before the last slash belongs to a folder, so "v1.2/logo" at 150 becomes
    // "v1.2/logo@150".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        dot = result.size();
    }
    result.insert(dot, L"@" + std::to_wstring(percent));
    return result;
}

}  // namespace tarn::kit
