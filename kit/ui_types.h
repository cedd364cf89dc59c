// Notifications that controls raise to their window, and events the kit
// delivers to controls.
#pragma once

#include <windows.h>

#include <string>

namespace tarn::kit {

class CControlUI;

// sType is "click" or "selectchanged"; pSender is the control that raised it.
struct TNotifyUI {
    std::wstring sType;
    CControlUI* pSender = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

enum UiEventType {
    UIEVENT_TIMER = 1,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSELEAVE,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
};

// For UIEVENT_TIMER, wParam carries the control's own timer id.
struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    POINT ptMouse{};
};

// Receives every notification of a paint manager's controls.
class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

}  // namespace tarn::kit
