/*
 * Shows one line of text in a popup window that is created on the first Show and then reused until
 * the destructor destroys it. Show stores the text and font, measures the text and sizes the
 * window. Drawing comes later, when WM_PAINT reaches WindowProc, which finds the object through
 * the window's user data. The font handle is borrowed, so it must stay valid for as long as the
 * window may repaint.
 */
#include "kit/tooltip_window.h"

#include "kit/gdi_handles.h"
#include "kit/paint_manager.h"

namespace tarn::kit {
namespace {

const wchar_t kTooltipClass[] = L"TarnKitTooltip";
constexpr int kMargin = 4;

}  // namespace

TooltipWindow::~TooltipWindow() {
    // An owned popup is destroyed along with its owner, so the handle may already be dead here.
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

LRESULT CALLBACK TooltipWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* self = reinterpret_cast<TooltipWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Lets the mouse through to the window beneath, so that the tooltip does not take it from the
    // control it describes.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message == WM_PAINT && self) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT rect;
        GetClientRect(window, &rect);
        UniqueBrush fill(CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF)));
        UniqueBrush frame(CreateSolidBrush(RGB(0x99, 0x99, 0x99)));
        FillRect(dc, &rect, fill.get());
        FrameRect(dc, &rect, frame.get());
        SelectScope font(dc, self->font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0x33, 0x33, 0x33));
        InflateRect(&rect, -kMargin, -kMargin / 2);
        DrawTextW(dc, self->text_.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TooltipWindow::Show(HWND owner, const std::wstring& text, POINT screen, HFONT font) {
    if (text.empty()) return;
    if (!window_) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &TooltipWindow::WindowProc;
        wc.hInstance = CPaintManagerUI::GetInstance();
        wc.lpszClassName = kTooltipClass;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Fails harmlessly when the class is already registered; what counts is whether the window
        // can be created.
        RegisterClassExW(&wc);
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                  kTooltipClass, L"", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                                  CPaintManagerUI::GetInstance(), nullptr);
        if (!window_) return;
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    text_ = text;
    font_ = font;
    RECT size{0, 0, 0, 0};
    if (HDC dc = GetDC(window_)) {
        SelectScope selected(dc, font);
        DrawTextW(dc, text.c_str(), -1, &size, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        ReleaseDC(window_, dc);
    }
    // Text measuring 100 by 16 gives a window of 108 by 20; WM_PAINT insets it by 4 and 2 on each
    // side, which leaves 100 by 16 again.
    SetWindowPos(window_, HWND_TOPMOST, screen.x + 12, screen.y + 20, size.right + 2 * kMargin,
                 size.bottom + kMargin, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window_, nullptr, TRUE);
}

void TooltipWindow::Hide() {
    if (window_ && IsWindow(window_)) ShowWindow(window_, SW_HIDE);
}

}  // namespace tarn::kit
