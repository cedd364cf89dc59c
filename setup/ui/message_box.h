// The installer's own question and error boxes; the system's message box is
// never used.
#pragma once

#include <windows.h>

namespace tarn {

// A modal message box. Texts may be nullptr (absent); owner may be nullptr.
// flags are the system message-box values: 4 asks for two buttons, the value
// without its low four bits picks the icon. Returns 6 (confirm), 7 (second
// button), 8 (close button), 9 (link) or 0 (closed by the system close
// command).
int ShowMessageBox(const wchar_t* confirmText, const wchar_t* secondText, HWND owner,
                   const wchar_t* firstLine, const wchar_t* secondLine, const wchar_t* caption,
                   UINT flags, const wchar_t* linkText);

// The two-option form of the box: returns 10 when confirmed with the first
// option selected, 11 with the second, otherwise as ShowMessageBox.
int ShowOptionBox(const wchar_t* secondText, const wchar_t* firstOption, HWND owner,
                  const wchar_t* firstLine, const wchar_t* caption, const wchar_t* confirmText,
                  const wchar_t* secondOption);

}  // namespace tarn
