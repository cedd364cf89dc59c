// Window messages that the message box, the loading box and the agreement
// windows treat alike.
#pragma once

#include <windows.h>

#include "kit/paint_manager.h"

namespace tarn {

// A double click on the (hidden) caption would maximise a box that the
// layout sizes exactly.
inline bool IsSwallowedBoxMessage(UINT message) {
    return message == WM_NCLBUTTONDBLCLK;
}

// WM_DPICHANGED: the kit's scale snapped to the new DPI, the window moved to
// the suggested rectangle, the layout redone.
void RescaleForDpiChange(kit::CPaintManagerUI& manager, HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace tarn
