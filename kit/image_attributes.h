// Image attribute strings ("bg.png" or "file='bg.png' source='0,0,9,9' ...").
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarn::kit {

// Rectangles are in 100 % pixels; `corner` holds the border widths.
struct ImageAttributes {
    std::wstring file;
    std::optional<RECT> source;
    std::optional<RECT> dest;
    RECT corner{};
    BYTE fade = 255;
};

// A bare name, or key='value' pairs (single or double quotes). Unknown keys
// are skipped; an unterminated quote, a bad number or no file fails.
std::optional<ImageAttributes> ParseImageAttributes(std::wstring_view text);

}  // namespace tarn::kit
