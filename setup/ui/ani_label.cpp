#include "ui/ani_label.h"

#include <cwchar>

#include "ui/attribute_number.h"

namespace tarn {

kit::CControlUI* CAniLabelUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"AnimationLabelUI") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CAniLabelUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"aniimage") == 0) {
        image_ = value;
        Invalidate();
    } else if (std::wcscmp(name, L"aniimgwidth") == 0) {
        imageWidth_ = LeadingNumber(value);
    } else if (std::wcscmp(name, L"aniimgheight") == 0) {
        imageHeight_ = LeadingNumber(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

// The animation image is never drawn, and the background image gives way to it.
void CAniLabelUI::PaintBkImage(HDC) {}

}  // namespace tarn
