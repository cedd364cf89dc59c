// Bounded reads of string values, shared by every registry reader.
#pragma once

#include <windows.h>

#include <string>

namespace tarn {

// Reads a REG_SZ value into 260 characters, as every registered path is
// held. False, with text unchanged, when the value is missing, of another
// type, or does not fit with its terminator; a value stored without its
// terminator still reads whole when it fits.
[[nodiscard]] bool ReadBoundedString(HKEY key, const wchar_t* name, std::wstring& text);

// Writes a REG_SZ value with its terminating null counted in the size.
bool WriteString(HKEY key, const wchar_t* name, const std::wstring& text);

}  // namespace tarn
