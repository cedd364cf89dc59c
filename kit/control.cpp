/*
 * Holds the state that controls share and changes it through layout attributes and setters.
 * Setters that alter only the look call Invalidate, while size and visibility setters call
 * NeedUpdate; both do nothing until SetManager has supplied a manager. DoPaint calls virtual
 * layers in a fixed order, so a derived control can replace one layer and keep the sequence.
 */
#include "kit/control.h"

#include <cwchar>

#include "kit/attribute_parse.h"
#include "kit/paint_manager.h"
#include "kit/render.h"

namespace tarn::kit {
namespace {

bool Is(const wchar_t* a, const wchar_t* b) {
    return std::wcscmp(a, b) == 0;
}

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // Derived destructors have already run, so a virtual call made on this pointer from here on
    // reaches the base version.
    if (manager_) manager_->ForgetControl(this);
}

const wchar_t* CControlUI::GetClass() const {
    return L"ControlUI";
}

CControlUI* CControlUI::GetInterface(const wchar_t* name) {
    return Is(name, L"Control") ? this : nullptr;
}

void CControlUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    // These helpers write only when parsing succeeds, so a malformed value leaves the previous
    // setting in place.
    auto rect = [&](RECT& out) {
        if (auto r = ParseRect(value)) out = *r;
    };
    auto color = [&](DWORD& out) {
        if (auto c = ParseColor(value)) out = *c;
    };
    auto flag = [&](auto&& set) {
        if (auto b = ParseBool(value)) set(*b);
    };
    if (Is(name, L"name")) {
        name_ = value;
    } else if (Is(name, L"text")) {
        SetText(value);
    } else if (Is(name, L"tooltip")) {
        tooltip_ = value;
    } else if (Is(name, L"float")) {
        flag([&](bool b) { props_.floating = b; });
    } else if (Is(name, L"pos")) {
        rect(props_.pos);
    } else if (Is(name, L"width")) {
        if (auto v = ParseInt(value)) props_.width = *v;
    } else if (Is(name, L"height")) {
        if (auto v = ParseInt(value)) props_.height = *v;
    } else if (Is(name, L"padding")) {
        rect(props_.padding);
    } else if (Is(name, L"inset")) {
        rect(props_.inset);
    } else if (Is(name, L"childpadding")) {
        if (auto v = ParseInt(value)) props_.childPadding = *v;
    } else if (Is(name, L"visible")) {
        // Goes through the virtual setter, so overrides and accessibility events work as they do
        // for a call from code.
        flag([&](bool b) { SetVisible(b); });
    } else if (Is(name, L"enabled")) {
        flag([&](bool b) { SetEnabled(b); });
    } else if (Is(name, L"bkcolor")) {
        color(bkColor_);
    } else if (Is(name, L"bkimage")) {
        bkImage_ = value;
    } else if (Is(name, L"borderround")) {
        if (auto s = ParseSize(value)) borderRound_ = *s;
    } else if (Is(name, L"font")) {
        if (auto v = ParseInt(value)) font_ = *v;
    } else if (Is(name, L"textcolor")) {
        color(textColor_);
    } else if (Is(name, L"disabledtextcolor")) {
        color(disabledTextColor_);
    } else if (Is(name, L"textpadding")) {
        rect(textPadding_);
    } else if (Is(name, L"align")) {
        // DT_LEFT is zero, so clearing the flags already means left, and a value other than center
        // or right ends there.
        textStyle_ &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (Is(value, L"center")) textStyle_ |= DT_CENTER;
        if (Is(value, L"right")) textStyle_ |= DT_RIGHT;
    } else if (Is(name, L"valign")) {
        // DT_TOP is zero as well, so an unknown value aligns to the top.
        textStyle_ &= ~static_cast<UINT>(DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (Is(value, L"vcenter")) textStyle_ |= DT_VCENTER;
        if (Is(value, L"bottom")) textStyle_ |= DT_BOTTOM;
    } else if (Is(name, L"cursor")) {
        handCursor_ = Is(value, L"hand");
    }
}

void CControlUI::SetText(const std::wstring& text) {
    // Equal text returns early, which spares a repaint and a name-change event.
    if (text_ == text) return;
    text_ = text;
    Invalidate();
    if (manager_) manager_->RaiseAccessibleEvent(this, EVENT_OBJECT_NAMECHANGE);
}

void CControlUI::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    NeedUpdate();
    if (manager_) manager_->RaiseAccessibleEvent(this, EVENT_OBJECT_STATECHANGE);
}

void CControlUI::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Invalidate();
    if (manager_) manager_->RaiseAccessibleEvent(this, EVENT_OBJECT_STATECHANGE);
}

void CControlUI::SetBkImage(const std::wstring& image) {
    if (bkImage_ == image) return;
    bkImage_ = image;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD argb) {
    bkColor_ = argb;
    Invalidate();
}

void CControlUI::SetTextStyle(UINT style) {
    textStyle_ = style;
    Invalidate();
}

void CControlUI::SetFixedWidth(int width) {
    // A negative width becomes 0, which the layout reads as flexible.
    props_.width = width < 0 ? 0 : width;
    NeedUpdate();
}

void CControlUI::SetFixedHeight(int height) {
    props_.height = height < 0 ? 0 : height;
    NeedUpdate();
}

void CControlUI::SetPos(const RECT& rect) {
    // Stores the rectangle only; no repaint or layout request follows from here.
    rect_ = rect;
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    manager_ = manager;
    parent_ = parent;
}

bool CControlUI::IsFocusable() const {
    if (!TakesKeyboardFocus() || !enabled_) return false;
    // visible_ describes one control alone, so a visible button inside a hidden panel is caught
    // only by walking up the parents. Being enabled is checked on this control, not on its
    // ancestors.
    for (const CControlUI* control = this; control; control = control->parent_) {
        if (!control->visible_) return false;
    }
    return true;
}

CControlUI* CControlUI::FindControlAt(POINT point) {
    // PtInRect leaves out the right and bottom edges: a control from 0 to 10 takes x = 9 but not
    // 10, so adjoining controls never share a pixel.
    if (!visible_ || !PtInRect(&rect_, point)) return nullptr;
    return this;
}

CControlUI* CControlUI::FindControlByName(const std::wstring& name) {
    return name_ == name ? this : nullptr;
}

void CControlUI::Invalidate() {
    if (manager_) manager_->Invalidate(rect_);
}

void CControlUI::NeedUpdate() {
    if (manager_) manager_->NeedUpdate();
}

void CControlUI::DoEvent(TEventUI&) {}

void CControlUI::DoPaint(HDC hdc, const RECT& paint) {
    RECT overlap;
    // The overlap is only a test here; the layers work from the full rect_. Their order matters,
    // since later ones cover earlier ones and text comes last.
    if (!IntersectRect(&overlap, &paint, &rect_)) return;
    PaintBkColor(hdc);
    PaintBkImage(hdc);
    PaintStatusImage(hdc);
    PaintText(hdc);
}

bool CControlUI::DrawImage(HDC hdc, const std::wstring& image) {
    if (!manager_ || image.empty()) return false;
    return DrawImageString(hdc, *manager_, rect_, image, nullptr);
}

void CControlUI::PaintBkColor(HDC hdc) {
    // The top byte is alpha: 0x00FFFFFF is skipped, while 0x80FFFFFF goes on to FillColor.
    if (!manager_ || (bkColor_ >> 24) == 0) return;
    SIZE round{manager_->Scale(borderRound_.cx), manager_->Scale(borderRound_.cy)};
    FillColor(hdc, rect_, bkColor_, round);
}

void CControlUI::PaintBkImage(HDC hdc) {
    if (!manager_ || bkImage_.empty()) return;
    std::wstring drawn;
    // The file name is recorded only when drawing succeeds, so a failure keeps the name of the
    // last image drawn.
    if (DrawImageString(hdc, *manager_, rect_, bkImage_, &drawn)) lastBkImageFile_ = drawn;
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

DWORD CControlUI::CurrentTextColor() const {
    // Zero means unset, so a disabled control without a disabled colour keeps textColor_.
    if (!enabled_ && disabledTextColor_) return disabledTextColor_;
    return textColor_;
}

void CControlUI::PaintTextIn(HDC hdc, const RECT& rect, DWORD color) {
    if (!manager_ || text_.empty()) return;
    // Padding is in 100 % pixels but rect is in client pixels, so each side is scaled before it is
    // taken off.
    RECT area{rect.left + manager_->Scale(textPadding_.left),
              rect.top + manager_->Scale(textPadding_.top),
              rect.right - manager_->Scale(textPadding_.right),
              rect.bottom - manager_->Scale(textPadding_.bottom)};
    if (color == 0) color = manager_->GetDefaultTextColor();
    DrawTextRect(hdc, *manager_, area, text_, color, font_, textStyle_);
}

}  // namespace tarn::kit
