// Text of layout attributes turned into numbers, rectangles and colours.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarn::kit {

// "l,t,r,b"; blanks around the numbers are allowed, anything else fails.
std::optional<RECT> ParseRect(std::wstring_view text);

// "w,h".
std::optional<SIZE> ParseSize(std::wstring_view text);

// A whole decimal integer, optionally signed.
std::optional<int> ParseInt(std::wstring_view text);

// "#AARRGGBB" or "#RRGGBB" (opaque); the answer is 0xAARRGGBB.
std::optional<DWORD> ParseColor(std::wstring_view text);

// "true"/"false", in any case.
std::optional<bool> ParseBool(std::wstring_view text);

// A length in 100 % pixels at the given DPI, truncated like every kit length.
int ScaleLength(int length, int dpi);

// The percentage the image files carry for a DPI: 100, 150 or 200.
int ScalePercent(int dpi);

// "bg_main.png" at 150 is "bg_main@150.png"; at 100 the name is unchanged.
std::wstring ScaledFileName(std::wstring_view name, int percent);

}  // namespace tarn::kit
