/*
 * Adds mouse states and a click to the label. DoEvent and SetEnabled maintain two flags, hovered
 * and pressed, and the paint methods and CurrentTextColor pick an image or colour from them. A
 * mouse click and PerformClick both end in Activate, which sends the notification through the
 * manager.
 */
#include "kit/button.h"

#include <cwchar>

#include "kit/attribute_parse.h"
#include "kit/paint_manager.h"
#include "kit/render.h"

namespace tarn::kit {

CButtonUI::CButtonUI() {
    // DrawText centres text vertically only together with the single-line flag, so the two belong
    // together.
    textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

CControlUI* CButtonUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Button") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CButtonUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    // Ties an attribute name to the member it sets, so another image needs only a new row in the
    // table.
    struct ImageKey {
        const wchar_t* key;
        std::wstring CButtonUI::*image;
    };
    static const ImageKey images[] = {{L"normalimage", &CButtonUI::normalImage_},
                                      {L"hotimage", &CButtonUI::hotImage_},
                                      {L"pushedimage", &CButtonUI::pushedImage_},
                                      {L"disabledimage", &CButtonUI::disabledImage_}};
    for (const auto& entry : images) {
        if (std::wcscmp(name, entry.key) == 0) {
            this->*entry.image = value;
            Invalidate();
            return;
        }
    }
    struct ColorKey {
        const wchar_t* key;
        DWORD CButtonUI::*color;
    };
    static const ColorKey colors[] = {{L"hottextcolor", &CButtonUI::hotTextColor_},
                                      {L"pushedtextcolor", &CButtonUI::pushedTextColor_},
                                      {L"hotbkcolor", &CButtonUI::hotBkColor_},
                                      {L"pushedbkcolor", &CButtonUI::pushedBkColor_}};
    for (const auto& entry : colors) {
        if (std::wcscmp(name, entry.key) == 0) {
            // A colour that does not parse keeps the old one, yet the name counts as handled and
            // is not passed to the label.
            if (auto color = ParseColor(value)) this->*entry.color = *color;
            return;
        }
    }
    CLabelUI::SetAttribute(name, value);
}

void CButtonUI::SetEnabled(bool enabled) {
    // DoEvent ignores everything while disabled, including the leave and button-up events that
    // would clear these flags. Without this the button could look hovered or pressed when enabled
    // again.
    if (!enabled) hot_ = pushed_ = false;
    CLabelUI::SetEnabled(enabled);
}

void CButtonUI::DoEvent(TEventUI& event) {
    if (!enabled_) return;
    switch (event.Type) {
        case UIEVENT_MOUSEENTER:
            hot_ = true;
            Invalidate();
            break;
        case UIEVENT_MOUSELEAVE:
            hot_ = false;
            Invalidate();
            break;
        case UIEVENT_BUTTONDOWN:
            pushed_ = true;
            Invalidate();
            break;
        case UIEVENT_BUTTONUP: {
            // A click needs both press and release on the button; dragging off before release
            // cancels it. PtInRect leaves out the right and bottom edges.
            bool click = pushed_ && PtInRect(&rect_, event.ptMouse);
            pushed_ = false;
            Invalidate();
            // Comes last, after the state is reset, because the receiver of the click may change
            // or remove the button.
            if (click) Activate();
            break;
        }
        default:
            CLabelUI::DoEvent(event);
    }
}

bool CButtonUI::PerformClick() {
    if (!enabled_) return false;
    Activate();
    return true;
}

void CButtonUI::Activate() {
    if (manager_) manager_->SendNotify(this, L"click");
}

void CButtonUI::PaintBkColor(HDC hdc) {
    DWORD color = bkColor_;
    // Zero means that no colour is set, so a pressed button falls back to the hover colour and
    // then to the normal one.
    if (enabled_ && pushed_ && pushedBkColor_) {
        color = pushedBkColor_;
    } else if (enabled_ && (hot_ || pushed_) && hotBkColor_) {
        color = hotBkColor_;
    }
    // The top byte is alpha: 0xFF336699 is filled, while 0x00336699 gives 0 and paints nothing.
    if (!manager_ || (color >> 24) == 0) return;
    SIZE round{manager_->Scale(borderRound_.cx), manager_->Scale(borderRound_.cy)};
    FillColor(hdc, rect_, color, round);
}

// Uses the same order as the background. A disabled button without an image of its own shows the
// normal one, and a pressed button keeps at least the hover image after the mouse has left it.
void CButtonUI::PaintStatusImage(HDC hdc) {
    if (!enabled_ && !disabledImage_.empty()) {
        DrawImage(hdc, disabledImage_);
    } else if (enabled_ && pushed_ && !pushedImage_.empty()) {
        DrawImage(hdc, pushedImage_);
    } else if (enabled_ && (hot_ || pushed_) && !hotImage_.empty()) {
        DrawImage(hdc, hotImage_);
    } else {
        DrawImage(hdc, normalImage_);
    }
}

DWORD CButtonUI::CurrentTextColor() const {
    if (enabled_ && pushed_ && pushedTextColor_) return pushedTextColor_;
    if (enabled_ && (hot_ || pushed_) && hotTextColor_) return hotTextColor_;
    return CLabelUI::CurrentTextColor();
}

}  // namespace tarn::kit
