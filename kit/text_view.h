// A read-only view of a long plain text: word-wrapped, scrolled by the wheel,
// the keys and a drawn scroll bar whose thumb can be dragged.
#pragma once

#include <string>
#include <vector>

#include "kit/control.h"
#include "kit/scroll_math.h"
#include "kit/text_wrap.h"

namespace tarn::kit {

class CTextViewUI : public CControlUI {
public:
    const wchar_t* GetClass() const override { return L"TextViewUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    // Adds textfile, scrollbarwidth, thumbcolor, trackcolor and linespacing.
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    // The whole text, whatever part of it shows.
    void SetText(const std::wstring& text) override;
    void DoPaint(HDC hdc, const RECT& paint) override;

    // The window hands it its mouse-wheel, key and mouse messages while the
    // view shows; true when the view took the message. Keys are taken
    // whenever the view shows, as the window gives it the keyboard.
    bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Device pixels of content above the view's top, and the most it can be.
    int GetScrollPos();
    int GetScrollRange();
    void SetScrollPos(int position);

private:
    void EnsureWrapped();
    RECT TextArea() const;
    RECT TrackArea() const;
    int LineHeight();
    int ContentHeight();
    int ViewHeight() const;
    int MinimumThumb() const;
    ThumbSpan Thumb();

    std::vector<LineSpan> lines_;
    int wrappedWidth_ = -1;
    int wrappedDpi_ = 0;
    int lineHeight_ = 0;
    int scroll_ = 0;
    int scrollBarWidth_ = 8;
    int lineSpacing_ = 6;
    DWORD thumbColor_ = 0xFFB8C0CC;
    DWORD trackColor_ = 0xFFE6EAF0;
    bool dragging_ = false;
    int dragGrab_ = 0;  // where in the thumb the drag took hold
};

}  // namespace tarn::kit
