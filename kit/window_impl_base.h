// A skinned top-level window: builds its layout, has no system frame, drags
// by its caption area, carries the drop shadow and runs modal loops.
#pragma once

#include <windows.h>

#include <string>

#include "kit/control.h"
#include "kit/gdi_handles.h"
#include "kit/paint_manager.h"
#include "kit/shadow_window.h"
#include "kit/ui_types.h"

namespace tarn::kit {

// System commands that would change a window's size.
inline bool IsSizingCommand(WPARAM command) {
    const WPARAM kind = command & 0xFFF0;
    return kind == SC_SIZE || kind == SC_MAXIMIZE;
}

class WindowImplBase : public INotifyUI {
public:
    WindowImplBase();
    virtual ~WindowImplBase();
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    // Width or height 0: the layout's size at the paint manager's scale.
    HWND Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle,
                int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int width = 0, int height = 0);
    // Centred over a visible owner, else on its monitor's work area.
    void CenterWindow();
    void SetIcon(UINT resourceId);
    // Client pixels; the window is exactly its client area.
    void ResizeClient(int width, int height);
    void ShowWindow(bool show = true, bool activate = true);
    // Nested message loop with the owner disabled; returns the Close code.
    UINT ShowModal();
    // Asynchronous: posts the close request.
    void Close(UINT code = IDOK);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    HWND GetHWND() const { return window_; }
    operator HWND() const { return window_; }
    CPaintManagerUI& GetPaintManager() { return m_pm; }

protected:
    virtual const wchar_t* GetWindowClassName() const = 0;
    virtual std::wstring GetSkinFile() = 0;
    virtual void InitWindow() {}
    void Notify(TNotifyUI&) override {}
    virtual CControlUI* CreateControl(const wchar_t* /*className*/) { return nullptr; }
    virtual LRESULT HandleCustomMessage(UINT, WPARAM, LPARAM, bool& handled) {
        handled = false;
        return 0;
    }
    virtual LRESULT OnClose(UINT, WPARAM, LPARAM, bool& handled) {
        handled = false;
        return 0;
    }
    virtual LRESULT OnSysCommand(UINT, WPARAM, LPARAM, bool& handled) {
        handled = false;
        return 0;
    }
    // After WM_NCDESTROY; a window that lives on the heap may delete itself.
    virtual void OnFinalMessage(HWND) {}
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    CPaintManagerUI m_pm;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool RegisterWindowClass();
    LRESULT OnCreate();
    LRESULT OnNcHitTest(LPARAM lParam);
    void ApplyRegion();
    void RemoveSizingFromSystemMenu();

    HWND window_ = nullptr;
    ShadowWindow shadow_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    SIZE requested_{};
    bool* modalDone_ = nullptr;
    UINT* modalResult_ = nullptr;
};

}  // namespace tarn::kit
