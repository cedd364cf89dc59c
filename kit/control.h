// The base of every control: name, text, position, layout properties and the
// background/text painting shared by all controls.
#pragma once

#include <windows.h>

#include <string>

#include "kit/ui_types.h"

namespace tarn::kit {

class CPaintManagerUI;
class CContainerUI;

// How a control places its children; see kit/layout.h.
enum class LayoutKind { kNone, kStack, kVertical, kHorizontal };

// Layout properties in 100 % pixels, as the layout file gives them.
struct LayoutProps {
    int width = 0;  // 0: flexible
    int height = 0;
    RECT padding{};
    RECT inset{};
    int childPadding = 0;
    bool floating = false;
    RECT pos{};
};

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual const wchar_t* GetClass() const;
    // This control when it is (or derives from) the named kind, else nullptr.
    virtual CControlUI* GetInterface(const wchar_t* name);
    // Takes one layout attribute; unknown names are ignored.
    virtual void SetAttribute(const wchar_t* name, const wchar_t* value);

    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    virtual std::wstring GetText() const { return text_; }
    virtual void SetText(const std::wstring& text);
    const std::wstring& GetToolTip() const { return tooltip_; }
    // What a screen reader calls a control that has neither text nor tooltip.
    const std::wstring& GetAccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::wstring& name) { accessibleName_ = name; }

    bool IsVisible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool IsEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    void SetBkImage(const std::wstring& image);
    const std::wstring& GetBkImage() const { return bkImage_; }
    void SetBkColor(DWORD argb);
    UINT GetTextStyle() const { return textStyle_; }
    void SetTextStyle(UINT style);
    void SetFixedWidth(int width);
    void SetFixedHeight(int height);
    int GetFixedWidth() const { return props_.width; }
    int GetFixedHeight() const { return props_.height; }
    const LayoutProps& GetLayoutProps() const { return props_; }
    LayoutProps& LayoutPropsForBuilder() { return props_; }
    bool IsHandCursor() const { return handCursor_; }

    // Position in client pixels, set by the layout.
    const RECT& GetPos() const { return rect_; }
    virtual void SetPos(const RECT& rect);
    virtual LayoutKind GetLayoutKind() const { return LayoutKind::kNone; }
    virtual int GetCount() const { return 0; }
    virtual CControlUI* GetItemAt(int) const { return nullptr; }

    CPaintManagerUI* GetManager() const { return manager_; }
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);
    CControlUI* GetParent() const { return parent_; }

    // Controls that react to the mouse (buttons, options, edits) block dragging.
    virtual bool IsInteractive() const { return false; }
    // Whether Tab may stop here at all; the browser, say, reacts to the
    // mouse but keeps its keys to itself.
    virtual bool TakesKeyboardFocus() const { return IsInteractive(); }
    // Tab stops here now: it takes the focus, is enabled and shows (itself
    // and every ancestor).
    bool IsFocusable() const;
    // What a click does (Space or Enter on the focused control, a default
    // action); false when the control has no such action.
    virtual bool PerformClick() { return false; }
    // The innermost visible control at a client point, interactive ones first.
    virtual CControlUI* FindControlAt(POINT point);
    virtual CControlUI* FindControlByName(const std::wstring& name);

    void Invalidate();
    // Asks the manager to lay the window out again (sizes or visibility changed).
    void NeedUpdate();
    virtual void DoEvent(TEventUI& event);
    virtual void DoPaint(HDC hdc, const RECT& paint);
    // Draws an image attribute string inside this control; false when nothing drew.
    bool DrawImage(HDC hdc, const std::wstring& image);
    // File that the background image drew from last, e.g. "bg_main@150.png".
    const std::wstring& GetLastBkImageFile() const { return lastBkImageFile_; }

protected:
    virtual void PaintBkColor(HDC hdc);
    virtual void PaintBkImage(HDC hdc);
    virtual void PaintStatusImage(HDC hdc);
    virtual void PaintText(HDC hdc);
    // Text colour for the current state; 0 means the window's default.
    virtual DWORD CurrentTextColor() const;
    void PaintTextIn(HDC hdc, const RECT& rect, DWORD color);

    CPaintManagerUI* manager_ = nullptr;
    CControlUI* parent_ = nullptr;
    std::wstring name_;
    std::wstring text_;
    std::wstring tooltip_;
    std::wstring accessibleName_;
    std::wstring bkImage_;
    std::wstring lastBkImageFile_;
    RECT rect_{};
    LayoutProps props_;
    bool visible_ = true;
    bool enabled_ = true;
    bool handCursor_ = false;
    DWORD bkColor_ = 0;
    SIZE borderRound_{};
    DWORD textColor_ = 0;
    DWORD disabledTextColor_ = 0;
    int font_ = -1;
    UINT textStyle_ = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    RECT textPadding_{};
};

}  // namespace tarn::kit
