/*
 * Keeps a selected state on top of the button and draws with the selected images and colour while
 * it is on. A click runs the button's own action first, then Activate turns the option on, or
 * flips it when it has no group. Selected is where the state changes, and the manager clears the
 * rest of the group from there.
 */
#include "kit/option.h"

#include <cwchar>

#include "kit/attribute_parse.h"
#include "kit/paint_manager.h"

namespace tarn::kit {

CControlUI* COptionUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Option") == 0) return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"group") == 0) {
        group_ = value;
    } else if (std::wcscmp(name, L"selected") == 0) {
        Selected(ParseBool(value).value_or(false), false);
    } else if (std::wcscmp(name, L"selectedimage") == 0) {
        selectedImage_ = value;
    } else if (std::wcscmp(name, L"selectedhotimage") == 0) {
        selectedHotImage_ = value;
    } else if (std::wcscmp(name, L"selectedtextcolor") == 0) {
        if (auto color = ParseColor(value)) selectedTextColor_ = *color;
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void COptionUI::Selected(bool selected, bool notify) {
    // Stops repeated notifications when the state does not change.
    if (selected_ == selected) return;
    selected_ = selected;
    // The state is set first; clearing the others calls Selected(false) on them, which does not
    // come back here.
    if (selected_ && manager_ && !group_.empty()) manager_->SelectInGroup(this, notify);
    Invalidate();
    if (manager_) manager_->RaiseAccessibleEvent(this, EVENT_OBJECT_STATECHANGE);
    if (notify && manager_) manager_->SendNotify(this, L"selectchanged");
}

void COptionUI::Activate() {
    CButtonUI::Activate();
    if (group_.empty()) {
        Selected(!selected_);
    } else {
        Selected(true);
    }
}

void COptionUI::PaintStatusImage(HDC hdc) {
    if (selected_) {
        if (enabled_ && (hot_ || pushed_) && !selectedHotImage_.empty()) {
            DrawImage(hdc, selectedHotImage_);
            return;
        }
        if (!selectedImage_.empty()) {
            DrawImage(hdc, selectedImage_);
            return;
        }
    }
    CButtonUI::PaintStatusImage(hdc);
}

DWORD COptionUI::CurrentTextColor() const {
    // Zero means no colour was set.
    if (selected_ && selectedTextColor_) return selectedTextColor_;
    return CButtonUI::CurrentTextColor();
}

}  // namespace tarn::kit
