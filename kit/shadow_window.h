// The drop shadow: a separate layered window just below its owner, drawn
// once per size from the nine-grid shadow image with per-pixel alpha. It is
// never activated and never hit.
#pragma once

#include <windows.h>

namespace tarn::kit {

class CPaintManagerUI;

class ShadowWindow {
public:
    ShadowWindow() = default;
    ~ShadowWindow();
    ShadowWindow(const ShadowWindow&) = delete;
    ShadowWindow& operator=(const ShadowWindow&) = delete;

    // Nothing is created when the layout names no shadow image.
    void Create(HWND window, CPaintManagerUI& manager);
    // Follows the window's position, size, visibility and Z order.
    void Follow();
    // Draws the shadow again, as after a change of scale.
    void Redraw();
    void Destroy();
    HWND Handle() const { return shadow_; }

private:
    HWND window_ = nullptr;
    HWND shadow_ = nullptr;
    CPaintManagerUI* manager_ = nullptr;
    SIZE drawn_{};
};

}  // namespace tarn::kit
