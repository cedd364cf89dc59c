// Conversions between the installer's UTF-16 texts and byte strings.
#pragma once

#include <string>
#include <string_view>

namespace tarn {

// Each gives an empty result for an empty input or when the system refuses
// the conversion.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);
// In the system's OEM code page, as the product reads "source.dat".
std::string ToOemText(std::wstring_view text);
// In the given code page; the seam ToOemText is tested through.
std::string ToCodePage(std::wstring_view text, unsigned codePage);

}  // namespace tarn
