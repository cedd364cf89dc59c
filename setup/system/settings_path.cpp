/*
 * Decodes a path from its settings spelling in three passes: halve doubled backslashes, turn
 * forward slashes round, then replace each \x escape of four hex digits by its code unit. Halving
 * comes first so that "\\x0041" is recognised as an escape and gives "A".
 */
#include "system/settings_path.h"

namespace tarn {
namespace {

constexpr std::size_t kEscapeDigits = 4;

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

std::wstring UndoubleBackslashes(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Pairs are taken from the left, so three backslashes leave two.
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'\\') ++i;
    }
    return out;
}

// The code unit of the escape starting at text[at], or -1 when there is none.
long EscapedUnitAt(const std::wstring& text, std::size_t at) {
    // An escape needs six characters; the length test keeps the reads below in bounds.
    if (text[at] != L'\\' || text.size() - at < 2 + kEscapeDigits || text[at + 1] != L'x') {
        return -1;
    }
    long unit = 0;
    for (std::size_t k = 0; k < kEscapeDigits; ++k) {
        const int digit = HexValue(text[at + 2 + k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

}  // namespace

std::wstring DecodeSettingsPath(std::wstring_view text) {
    std::wstring separated = UndoubleBackslashes(text);
    for (wchar_t& c : separated) {
        if (c == L'/') c = L'\\';
    }
    std::wstring out;
    out.reserve(separated.size());
    for (std::size_t i = 0; i < separated.size(); ++i) {
        const long unit = EscapedUnitAt(separated, i);
        if (unit < 0) {
            out += separated[i];
            continue;
        }
        out += static_cast<wchar_t>(unit);
        // Skips five characters; the loop's own step makes six.
        i += 1 + kEscapeDigits;
    }
    return out;
}

}  // namespace tarn
