/*
 * Answers a DPI change for the boxes in a fixed order: the scale first, then the window rectangle,
 * and last one layout pass that sees both.
 */
#include "ui/box_messages.h"

#include "ui/snap_dpi.h"

namespace tarn {

void RescaleForDpiChange(kit::CPaintManagerUI& manager, HWND window, WPARAM wParam, LPARAM lParam) {
    manager.SetDPI(SnapDpi(LOWORD(wParam)));
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    manager.Relayout();
}

}  // namespace tarn
