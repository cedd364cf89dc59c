/*
 * Turns a bit mask of earlier generations into readable text by walking the rows in removal order,
 * with a separator picked by bundle language.
 */
#include "ui/refused_generations.h"

#include "system/earlier_generations.h"

namespace tarn {

std::wstring RefusedGenerationNames(unsigned mask, const std::wstring& separator) {
    std::wstring names;
    size_t count = 0;
    const GenerationRow* rows = RemovalOrder(count);
    for (size_t i = 0; i < count; ++i) {
        // Mask 5 names rows 0 and 2.
        if ((mask & (1u << i)) == 0) continue;
        if (!names.empty()) names += separator;
        names += rows[i].shortcutBase;
    }
    return names;
}

std::wstring ListSeparator(const std::wstring& languageName) {
    return languageName == L"en_US" ? L", " : L"\u3001";
}

}  // namespace tarn
