// Numbers in the custom controls' layout attributes.
#pragma once

namespace tarn {

// The decimal number the text starts with (after blanks, with a sign), as the
// C library reads it; 0 when it starts with none. Out-of-range values stop
// at the int limits.
int LeadingNumber(const wchar_t* text);

}  // namespace tarn
