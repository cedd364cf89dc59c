/*
 * Reads a leading decimal number and clamps it to int, with a null pointer counting as 0.
 */
#include "ui/attribute_number.h"

#include <climits>
#include <cwchar>

namespace tarn {

int LeadingNumber(const wchar_t* text) {
    if (!text) return 0;
    long value = std::wcstol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace tarn
