/*
 * Turns an image attribute string into an ImageAttributes value, or into nothing when the string
 * is malformed. ParseImageAttributes walks the text with an index, cutting out one key and one
 * quoted value at a time, and ApplyKey converts and stores the pair; a false from it abandons the
 * whole string. Without an equals sign the text is taken as a file name alone.
 */
#include "kit/image_attributes.h"

#include <cwctype>

#include "kit/attribute_parse.h"

namespace tarn::kit {
namespace {

bool IsBlank(wchar_t c) {
    return std::iswspace(c) != 0;
}

bool ApplyKey(std::wstring_view key, std::wstring_view value, ImageAttributes& attrs) {
    if (key == L"file") {
        attrs.file.assign(value);
    } else if (key == L"source" || key == L"dest" || key == L"corner") {
        std::optional<RECT> rect = ParseRect(value);
        if (!rect) return false;
        if (key == L"source") attrs.source = rect;
        if (key == L"dest") attrs.dest = rect;
        if (key == L"corner") attrs.corner = *rect;
    } else if (key == L"fade") {
        std::optional<int> fade = ParseInt(value);
        // Checked before the cast, since a BYTE would turn 256 into 0.
        if (!fade || *fade < 0 || *fade > 255) return false;
        attrs.fade = static_cast<BYTE>(*fade);
    }
    return true;
}

}  // namespace

std::optional<ImageAttributes> ParseImageAttributes(std::wstring_view text) {
    ImageAttributes attrs;
    if (text.find(L'=') == std::wstring_view::npos) {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        if (text.empty()) return std::nullopt;
        attrs.file.assign(text);
        return attrs;
    }
    size_t at = 0;
    while (true) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at == text.size()) break;
        // In file='a.png' fade='9' the first pass finds the sign at 4, the value from 6 up to the
        // quote at 11, and resumes at 12.
        size_t equals = text.find(L'=', at);
        if (equals == std::wstring_view::npos) return std::nullopt;
        std::wstring_view key = text.substr(at, equals - at);
        while (!key.empty() && IsBlank(key.back()))
            key.remove_suffix(1);
        at = equals + 1;
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at == text.size() || (text[at] != L'\'' && text[at] != L'"')) return std::nullopt;
        // The closing mark must match, so the other kind may stand inside.
        wchar_t quote = text[at++];
        size_t close = text.find(quote, at);
        if (close == std::wstring_view::npos) return std::nullopt;
        if (!ApplyKey(key, text.substr(at, close - at), attrs)) return std::nullopt;
        at = close + 1;
    }
    if (attrs.file.empty()) return std::nullopt;
    return attrs;
}

}  // namespace tarn::kit
