/*
 * Draws one line of text, centred vertically and left-aligned, across the control's whole
 * rectangle in its current text colour.
 */
#include "kit/label.h"

#include <cwchar>

namespace tarn::kit {

CLabelUI::CLabelUI() {
    textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
}

CControlUI* CLabelUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Label") == 0) return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::PaintText(HDC hdc) {
    PaintTextIn(hdc, rect_, CurrentTextColor());
}

}  // namespace tarn::kit
