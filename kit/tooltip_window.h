// A small tooltip of the kit's own: shown after the mouse rests on a control
// with a `tooltip`, hidden when it leaves or presses. Never activated.
#pragma once

#include <windows.h>

#include <string>

namespace tarn::kit {

class TooltipWindow {
public:
    TooltipWindow() = default;
    ~TooltipWindow();
    TooltipWindow(const TooltipWindow&) = delete;
    TooltipWindow& operator=(const TooltipWindow&) = delete;

    // Shows text below-right of the screen point, in font.
    void Show(HWND owner, const std::wstring& text, POINT screen, HFONT font);
    void Hide();
    bool IsShown() const { return window_ && IsWindowVisible(window_); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::wstring text_;
    HFONT font_ = nullptr;
};

}  // namespace tarn::kit
