// One per window: owns the control tree, the window's layout attributes, its
// fonts, control timers and notifications, and paints through a back buffer.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/control.h"
#include "kit/gdi_handles.h"
#include "kit/tooltip_window.h"
#include "kit/ui_types.h"

namespace tarn::kit {

class AccessibleWindow;
class COptionUI;
struct KitImage;

// A <Font> entry; size is the pixel height at 100 %.
struct FontAttributes {
    int id = 0;
    std::wstring name;
    int size = 12;
    bool bold = false;
    bool isDefault = false;
};

// What <Window> says about the window itself (100 % pixels).
struct WindowAttributes {
    SIZE size{};
    RECT caption{};
    SIZE roundCorner{};
    std::wstring shadowImage;
    int shadowSize = 0;
    RECT shadowCorner{};
    DWORD defaultTextColor = 0xFF000000;
    DWORD bkColor = 0;
    std::wstring bkImage;
    // The keyboard focus ring; the skin's accent colour.
    DWORD focusColor = 0xFF0E70AA;
};

// Windows that host system child windows (edits, the browser) keep them in
// step with the layout through this.
class INativeChild {
public:
    // Called after every layout with whether the control shows at all.
    virtual void SyncNativeWindow(bool shown) = 0;
    virtual HWND NativeWindow() const = 0;
    // WM_CTLCOLOR* for the child: set the DC's colours and answer the brush.
    virtual HBRUSH ChildColors(HDC) { return nullptr; }
    // WM_COMMAND notification codes from the child.
    virtual void ChildCommand(UINT) {}

protected:
    ~INativeChild() = default;
};

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    // The bytes are not copied: the caller keeps them alive (e.g. a resource).
    static void SetResourceZip(const void* bytes, size_t size);
    // Files not in the zip are looked for here.
    static void SetResourcePath(const std::wstring& folder);
    // Drops the cached images; call before COM is uninitialised.
    static void Shutdown();
    static int GetPrimaryMonitorDPI();
    // Runs until WM_QUIT.
    static void MessageLoop();

    void Init(HWND window);
    HWND GetPaintWindow() const { return window_; }
    // Takes ownership of the tree and gives it this manager.
    void AttachRoot(CControlUI* root);
    CControlUI* GetRoot() const { return root_.get(); }
    // Destroys the tree (and with it every control timer).
    void DetachRoot();
    // The window is gone: its timers end, the controls stay until the
    // manager goes, so a closed window can still be asked for their state.
    void WindowDestroyed();

    CControlUI* FindControl(const std::wstring& name) const;
    CControlUI* FindControl(POINT point) const;

    int GetDPI() const { return dpi_; }
    // Re-scales fonts, images and the layout and resizes the window to keep
    // its size in 100 % pixels; then repaints.
    void SetDPI(int dpi);
    int Scale(int length) const;
    // The client size in 100 % pixels that SetDPI keeps.
    void SetBaseClientSize(SIZE size) { baseClient_ = size; }
    SIZE GetBaseClientSize() const { return baseClient_; }

    WindowAttributes& Attributes() { return attributes_; }
    const WindowAttributes& Attributes() const { return attributes_; }
    DWORD GetDefaultTextColor() const { return attributes_.defaultTextColor; }

    void AddFont(const FontAttributes& font);
    // Font by id at the current scale; -1 or an unknown id gives the default.
    HFONT GetFont(int id);
    void AddDefaultAttributes(const std::wstring& className, const std::wstring& attributes);
    // The <Default> value for a class name, or nullptr.
    const std::wstring* GetDefaultAttributes(const std::wstring& className) const;

    // The image at this window's scale, or null when the skin lacks it.
    const KitImage* GetImage(const std::wstring& file) const;

    void AddNotifier(INotifyUI* notifier);
    void SendNotify(CControlUI* control, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers are delivered to the control's DoEvent as UIEVENT_TIMER; they end
    // with KillTimer, the control's destruction or the window's.
    bool SetTimer(CControlUI* control, UINT id, UINT milliseconds);
    bool KillTimer(CControlUI* control, UINT id);
    void KillTimers(CControlUI* control);

    void Invalidate(const RECT& rect);
    void Invalidate();
    // Lays the tree out again before the next paint.
    void NeedUpdate();
    // Lays out now at the current client size.
    void Relayout();

    // Called by a control as it is destroyed.
    void ForgetControl(CControlUI* control);
    // Clears every other selected option of the same group.
    void SelectInGroup(COptionUI* option, bool notify);
    void AddNativeChild(INativeChild* child);
    void RemoveNativeChild(INativeChild* child);

    // The control with the keyboard focus, or null. Only SetFocus and the
    // kit's own key and mouse handling change it, all through one place that
    // raises the "setfocus" notification (pSender the new control or null).
    CControlUI* GetFocus() const { return focus_; }
    // Gives the focus as the keyboard does: the ring shows and Enter presses.
    void SetFocus(CControlUI* control);
    // Whether the focus was last moved by the keyboard (the ring shows).
    bool IsFocusShown() const { return focus_ && focusShown_; }
    // Tab (backward: Shift+Tab); also called by system children that get Tab.
    void MoveFocus(bool backward);
    // A system child took the system focus itself (a click into it).
    void NativeChildFocused(CControlUI* control);
    // Tells screen readers (WinEvents) that a control's state, value or name
    // changed; a change to something not listed reorders the window's list.
    void RaiseAccessibleEvent(CControlUI* control, DWORD event);

    // True where a press drags the window: inside the caption area and over
    // no interactive control.
    bool IsCaptionPoint(POINT client) const;
    // Handles painting, mouse and child colour messages; true when handled.
    bool MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The back buffer as last painted, for child windows that match it.
    COLORREF BackBufferPixel(int x, int y, COLORREF fallback) const;

private:
    struct Timer {
        CControlUI* control;
        UINT id;
        UINT_PTR kitId;
    };
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR kitId, DWORD time);
    static void CALLBACK TooltipProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    void OnTimer(UINT_PTR kitId);
    void Paint();
    void SetHot(CControlUI* control, POINT point);
    void ChangeFocus(CControlUI* control, bool shown);
    bool OnKeyDown(WPARAM key, LPARAM flags);
    void PaintFocusRing(HDC dc);
    RECT FocusRingRect(CControlUI* control) const;
    CControlUI* InteractiveAt(POINT point) const;
    void SyncNativeChildren();
    void ClearFonts();
    LRESULT AnswerGetObject(WPARAM wParam);
    void ReleaseAccessible();

    HWND window_ = nullptr;
    std::unique_ptr<CControlUI> root_;
    int dpi_ = 96;
    SIZE baseClient_{};
    WindowAttributes attributes_;
    std::vector<FontAttributes> fonts_;
    std::map<int, UniqueFont> fontCache_;
    std::vector<UniqueFont> retiredFonts_;
    std::map<std::wstring, std::wstring> defaults_;
    std::vector<INotifyUI*> notifiers_;
    std::vector<Timer> timers_;
    UINT_PTR nextTimerId_ = 0x7A00;
    std::vector<INativeChild*> nativeChildren_;
    PixelSurface backBuffer_;
    TooltipWindow tooltip_;
    CControlUI* hot_ = nullptr;
    CControlUI* pushed_ = nullptr;
    CControlUI* focus_ = nullptr;
    // Handed to screen readers on demand; cut loose when the window goes.
    ComPtr<AccessibleWindow> accessible_;
    bool focusShown_ = false;
    bool layoutDirty_ = true;
    bool trackingMouse_ = false;
};

}  // namespace tarn::kit
