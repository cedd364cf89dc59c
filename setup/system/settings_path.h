// The escaped form in which the product records folders in "setting.cfg".
#pragma once

#include <string>
#include <string_view>

namespace tarn {

// Undoes the product's escaping: each pair of backslashes becomes one (left
// to right, without overlap), "/" becomes a backslash, and a backslash, "x"
// and four hexadecimal digits become that one UTF-16 code unit. A "\x" without
// four hexadecimal digits after it stays as it is.
std::wstring DecodeSettingsPath(std::wstring_view text);

}  // namespace tarn
