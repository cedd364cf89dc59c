// Naming the earlier generations that the up-front removal had to leave in
// place, for the box that replaces the removal's success box.
#pragma once

#include <string>

namespace tarn {

// The display names of the generations in mask (bit i for place i in
// RemovalOrder), in removal order, joined by separator.
std::wstring RefusedGenerationNames(unsigned mask, const std::wstring& separator);

// What joins names in a list of the given bundle language: the ideographic
// comma in Chinese, a comma and a space in English.
std::wstring ListSeparator(const std::wstring& languageName);

}  // namespace tarn
