/*
 * Wraps a system EDIT window that is created late: settings and text collect in members until
 * SyncNativeWindow runs with a paint window available. From then on the window holds the live
 * text, and the setters update both the member and the window. The INativeChild methods place the
 * window, colour it and copy changed text back into text_. EditProc finds its control through a
 * window property and passes Tab and focus changes to the manager.
 */
#include "kit/edit.h"

#include <cwchar>

#include "kit/attribute_parse.h"

namespace tarn::kit {
namespace {

const wchar_t kEditProperty[] = L"TarnKitEdit";

// The byte order is swapped and alpha dropped: 0xFF112233 becomes the COLORREF 0x00332211.
COLORREF ToColorRef(DWORD argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

CEditUI::CEditUI() {
    textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
}

CEditUI::~CEditUI() {
    // Unregisters before the window goes. The parent may have destroyed the window already, hence
    // the IsWindow check.
    if (manager_) manager_->RemoveNativeChild(this);
    if (edit_ && IsWindow(edit_)) DestroyWindow(edit_);
}

CControlUI* CEditUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Edit") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CEditUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"readonly") == 0) {
        // An unreadable value counts as false here, whereas an unreadable maxchar keeps the old
        // limit.
        SetReadOnly(ParseBool(value).value_or(false));
    } else if (std::wcscmp(name, L"maxchar") == 0) {
        if (auto count = ParseInt(value)) SetMaxChar(*count);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CEditUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    // Must run before the base call, which overwrites manager_ and with it the only link to the
    // old manager.
    if (manager_ && manager_ != manager) manager_->RemoveNativeChild(this);
    // Also worked out beforehand, because afterwards both pointers are equal. Setting the same
    // manager again does not register the edit twice.
    bool added = manager && manager != manager_;
    CLabelUI::SetManager(manager, parent);
    if (added) manager->AddNativeChild(this);
}

std::wstring CEditUI::GetText() const {
    if (!edit_ || !IsWindow(edit_)) return text_;
    int length = GetWindowTextLengthW(edit_);
    // The buffer has room for the terminator and is then cut to the count copied: "abc" starts
    // with 4 characters and ends with 3.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit_, text.data(), length + 1)));
    return text;
}

void CEditUI::SetText(const std::wstring& text) {
    text_ = text;
    if (edit_ && IsWindow(edit_)) SetWindowTextW(edit_, text.c_str());
    Invalidate();
}

void CEditUI::SetEnabled(bool enabled) {
    CLabelUI::SetEnabled(enabled);
    if (edit_) EnableWindow(edit_, enabled);
}

void CEditUI::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (edit_) SendMessageW(edit_, EM_SETREADONLY, readOnly, 0);
}

void CEditUI::SetMaxChar(int count) {
    maxChar_ = count;
    if (edit_) SendMessageW(edit_, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
}

void CEditUI::CreateEditWindow() {
    HWND parent = manager_ ? manager_->GetPaintWindow() : nullptr;
    // Without a paint window nothing is created, and the next SyncNativeWindow tries again.
    if (!parent || edit_) return;
    // There is no WS_VISIBLE and the size is zero, so nothing shows until SyncNativeWindow places
    // the window.
    DWORD style = WS_CHILD | ES_AUTOHSCROLL | ES_LEFT | (readOnly_ ? ES_READONLY : 0);
    edit_ = CreateWindowExW(0, L"EDIT", text_.c_str(), style, 0, 0, 0, 0, parent, nullptr,
                            CPaintManagerUI::GetInstance(), nullptr);
    if (!edit_) return;
    // The system edit keeps every key it gets; Tab must reach the kit's focus
    // order, and a click into the edit must move the kit's focus.
    SetPropW(edit_, kEditProperty, this);
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CEditUI::EditProc)));
    // Applies the state that was set while no window existed.
    EnableWindow(edit_, enabled_);
    SendMessageW(edit_, EM_LIMITTEXT, static_cast<WPARAM>(maxChar_), 0);
}

LRESULT CALLBACK CEditUI::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CEditUI*>(GetPropW(window, kEditProperty));
    if (!self || !self->editProc_) return DefWindowProcW(window, message, wParam, lParam);
    WNDPROC original = self->editProc_;
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_TAB && self->manager_) {
                // GetKeyState is negative while Shift is down, so Shift+Tab moves backward.
                self->manager_->MoveFocus(GetKeyState(VK_SHIFT) < 0);
                return 0;
            }
            break;
        case WM_CHAR:
            // A single-line edit would only beep at these.
            if (wParam == L'\t' || wParam == L'\r' || wParam == 0x1B) return 0;
            break;
        case WM_SETFOCUS:
            // The message still goes on to the original procedure, which needs it to set up the
            // caret.
            if (self->manager_) self->manager_->NativeChildFocused(self);
            break;
        case WM_NCDESTROY:
            RemovePropW(window, kEditProperty);
            break;
        default:
            break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

void CEditUI::SyncNativeWindow(bool shown) {
    if (!edit_) CreateEditWindow();
    if (!edit_) return;
    HFONT font = manager_->GetFont(font_);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A single-line edit draws at its top: centre a box one line high.
    int lineHeight = manager_->Scale(16);
    if (HDC dc = GetDC(edit_)) {
        SelectScope selected(dc, font);
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc, &metrics)) lineHeight = metrics.tmHeight + 2;
        ReleaseDC(edit_, dc);
    }
    // A right padding of zero takes the left value: left 10 and right 0 inset both sides by a
    // scaled 10.
    RECT area{
        rect_.left + manager_->Scale(textPadding_.left),
        rect_.top + manager_->Scale(textPadding_.top),
        rect_.right - manager_->Scale(textPadding_.right ? textPadding_.right : textPadding_.left),
        rect_.bottom - manager_->Scale(textPadding_.bottom)};
    // In an area 30 high, a line of 18 starts 6 below the top.
    int top = area.top + ((area.bottom - area.top) - lineHeight) / 2;
    SetWindowPos(edit_, nullptr, area.left, top, area.right - area.left, lineHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // No RGB colour equals CLR_INVALID, so the next ChildColors call makes a new brush.
    brushColor_ = CLR_INVALID;
    InvalidateRect(edit_, nullptr, TRUE);
}

HBRUSH CEditUI::ChildColors(HDC dc) {
    // The kit painted this control's background into the back buffer; the
    // child takes the colour found there so it blends in.
    COLORREF fallback = RGB(255, 255, 255);
    RECT child;
    GetWindowRect(edit_, &child);
    // Converts from screen to paint window coordinates, treating the rectangle as two points.
    MapWindowPoints(nullptr, manager_->GetPaintWindow(), reinterpret_cast<POINT*>(&child), 2);
    COLORREF color =
        manager_->BackBufferPixel(child.left + 1, (child.top + child.bottom) / 2, fallback);
    if (!brush_ || color != brushColor_) {
        brush_.reset(CreateSolidBrush(color));
        brushColor_ = color;
    }
    // A disabled edit without its own disabled colour turns grey, unlike CurrentTextColor, which
    // would keep textColor_.
    DWORD text = enabled_ ? textColor_ : (disabledTextColor_ ? disabledTextColor_ : 0xFF999999);
    if (text == 0) text = manager_->GetDefaultTextColor();
    ::SetTextColor(dc, ToColorRef(text));
    ::SetBkColor(dc, color);
    // The brush stays owned by this control; the caller must not delete it.
    return brush_.get();
}

void CEditUI::ChildCommand(UINT code) {
    // Keeps text_ current, so GetText can still answer once the window is gone.
    if (code == EN_CHANGE) text_ = GetText();
}

bool CEditUI::PerformClick() {
    // IsWindowVisible also looks at the parent windows, so an edit in a hidden window refuses the
    // focus.
    if (!edit_ || !enabled_ || !IsWindowVisible(edit_)) return false;
    ::SetFocus(edit_);
    return true;
}

}  // namespace tarn::kit
