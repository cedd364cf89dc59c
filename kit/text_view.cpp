/*
 * Lays out a long text into wrapped lines, paints the ones in view and turns wheel, key and mouse
 * messages into scroll positions. Layout is lazy: SetText only marks it stale, and EnsureWrapped
 * rebuilds lines_ and lineHeight_ when the width or DPI differs from the last layout. Painting,
 * scrolling and message handling therefore call EnsureWrapped before they use those fields. The
 * scroll arithmetic comes from the scroll_math functions, and scroll_ is kept in device pixels,
 * clamped to the content.
 */
#include "kit/text_view.h"

#include <cwchar>

#include "kit/attribute_parse.h"
#include "kit/gdi_handles.h"
#include "kit/paint_manager.h"
#include "kit/render.h"
#include "kit/resource_zip.h"

namespace tarn::kit {
namespace {

std::wstring FromUtf8(const std::string& bytes) {
    std::string_view view = bytes;
    // A leading UTF-8 byte order mark is dropped, or it would become a character of the text. A
    // file holding nothing else gives empty text.
    if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    if (view.empty()) return {};
    int length =
        MultiByteToWideChar(CP_UTF8, 0, view.data(), static_cast<int>(view.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, view.data(), static_cast<int>(view.size()), text.data(),
                        length);
    return text;
}

bool Is(const wchar_t* a, const wchar_t* b) {
    return std::wcscmp(a, b) == 0;
}

}  // namespace

CControlUI* CTextViewUI::GetInterface(const wchar_t* name) {
    if (Is(name, L"TextView")) return this;
    return CControlUI::GetInterface(name);
}

void CTextViewUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (Is(name, L"textfile")) {
        // A missing file leaves the view empty, as a missing image draws nothing.
        if (auto bytes = ReadResourceFile(value)) SetText(FromUtf8(*bytes));
    } else if (Is(name, L"scrollbarwidth")) {
        // A width of zero or less is ignored and the former one stays, while line spacing below
        // may be zero. Both are stored unscaled and scaled by DPI on use.
        if (auto v = ParseInt(value); v && *v > 0) scrollBarWidth_ = *v;
    } else if (Is(name, L"linespacing")) {
        if (auto v = ParseInt(value); v && *v >= 0) lineSpacing_ = *v;
    } else if (Is(name, L"thumbcolor")) {
        if (auto v = ParseColor(value)) thumbColor_ = *v;
    } else if (Is(name, L"trackcolor")) {
        if (auto v = ParseColor(value)) trackColor_ = *v;
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CTextViewUI::SetText(const std::wstring& text) {
    text_ = text;
    // No real width is -1, as TextArea never yields a negative one, so the next EnsureWrapped is
    // sure to lay the new text out.
    wrappedWidth_ = -1;
    scroll_ = 0;
    Invalidate();
}

// Room for the scroll bar is taken off even when no bar is drawn. The wrap width thus does not
// depend on the content height, which itself depends on the wrap width.
RECT CTextViewUI::TextArea() const {
    int scale = manager_ ? manager_->GetDPI() : 96;
    const RECT& inset = props_.inset;
    RECT area{rect_.left + ScaleLength(inset.left, scale),
              rect_.top + ScaleLength(inset.top, scale),
              rect_.right - ScaleLength(inset.right, scale) - ScaleLength(scrollBarWidth_, scale),
              rect_.bottom - ScaleLength(inset.bottom, scale)};
    // Insets larger than the control collapse the area to nothing instead of turning it inside
    // out.
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

RECT CTextViewUI::TrackArea() const {
    int scale = manager_ ? manager_->GetDPI() : 96;
    int width = ScaleLength(scrollBarWidth_, scale);
    // Just inside the right edge, with the vertical insets of the text.
    int right = rect_.right - ScaleLength(props_.inset.right, scale);
    return {right - width, rect_.top + ScaleLength(props_.inset.top, scale), right,
            rect_.bottom - ScaleLength(props_.inset.bottom, scale)};
}

int CTextViewUI::ViewHeight() const {
    RECT area = TextArea();
    return area.bottom - area.top;
}

int CTextViewUI::MinimumThumb() const {
    return ScaleLength(24, manager_ ? manager_->GetDPI() : 96);
}

void CTextViewUI::EnsureWrapped() {
    RECT area = TextArea();
    int width = area.right - area.left;
    int dpi = manager_ ? manager_->GetDPI() : 96;
    if (width == wrappedWidth_ && dpi == wrappedDpi_) return;
    // A re-scale or a new width keeps the same part of the text in view.
    int oldContent = lineHeight_ * static_cast<int>(lines_.size());
    // The old height and position must be read before the lines are cleared, as the new position
    // is worked out from them.
    int oldScroll = scroll_;
    lines_.clear();
    lineHeight_ = 0;
    if (!manager_) return;
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dc) return;
    // Declared after dc, so it is destroyed first, while the device context still exists.
    SelectScope font(dc.get(), manager_->GetFont(font_));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    lineHeight_ = metrics.tmHeight + ScaleLength(lineSpacing_, dpi);
    std::vector<int> advances(text_.size(), 0);
    if (!text_.empty()) {
        // Cumulative extents of the whole text in one call; each character's
        // advance is the step from the one before.
        std::vector<int> extents(text_.size(), 0);
        SIZE size{};
        int fit = 0;
        GetTextExtentExPointW(dc.get(), text_.c_str(), static_cast<int>(text_.size()), INT_MAX,
                              &fit, extents.data(), &size);
        for (size_t i = 0; i < text_.size(); ++i) {
            // Extents of 7, 15 and 20 become advances of 7, 8 and 5.
            advances[i] = extents[i] - (i ? extents[i - 1] : 0);
        }
    }
    lines_ = WrapLines(text_, advances, width);
    wrappedWidth_ = width;
    wrappedDpi_ = dpi;
    int content = ContentHeight();
    // Position 250 in 1000 pixels of content becomes 400 when the content grows to 1600. With no
    // earlier content there is no ratio to keep, and the view starts at the top.
    scroll_ = oldContent > 0
                  ? static_cast<int>(static_cast<long long>(oldScroll) * content / oldContent)
                  : 0;
    scroll_ = ClampScroll(scroll_, content, ViewHeight());
}

int CTextViewUI::LineHeight() {
    EnsureWrapped();
    return lineHeight_;
}

// Reads the layout as it stands and must not call EnsureWrapped, which calls this method itself.
// Callers wrap first.
int CTextViewUI::ContentHeight() {
    return lineHeight_ * static_cast<int>(lines_.size());
}

ThumbSpan CTextViewUI::Thumb() {
    RECT track = TrackArea();
    return ThumbFor(track.bottom - track.top, MinimumThumb(), scroll_, ContentHeight(),
                    ViewHeight());
}

int CTextViewUI::GetScrollPos() {
    EnsureWrapped();
    return scroll_;
}

int CTextViewUI::GetScrollRange() {
    EnsureWrapped();
    return MaxScroll(ContentHeight(), ViewHeight());
}

void CTextViewUI::SetScrollPos(int position) {
    EnsureWrapped();
    position = ClampScroll(position, ContentHeight(), ViewHeight());
    // An unchanged position, such as a wheel turn at either end, causes no repaint.
    if (position == scroll_) return;
    scroll_ = position;
    Invalidate();
}

void CTextViewUI::DoPaint(HDC hdc, const RECT& paint) {
    RECT overlap;
    if (!manager_ || !IntersectRect(&overlap, &paint, &rect_)) return;
    PaintBkColor(hdc);
    EnsureWrapped();
    RECT area = TextArea();
    if (lineHeight_ > 0 && area.bottom > area.top) {
        // The saved state undoes the clip, background mode and text colour, so the scroll bar
        // below is not clipped to the text area.
        int saved = SaveDC(hdc);
        IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
        SelectScope font(hdc, manager_->GetFont(font_));
        SetBkMode(hdc, TRANSPARENT);
        // Zero stands for no colour of its own and takes the manager's default. The value has red
        // in the high colour byte, whereas a COLORREF has it lowest, so the channels are taken
        // apart and passed to RGB: 0xFFB8C0CC gives B8, C0, CC.
        DWORD color = textColor_ ? textColor_ : manager_->GetDefaultTextColor();
        SetTextColor(hdc, RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
        size_t first = static_cast<size_t>(scroll_ / lineHeight_);
        for (size_t i = first; i < lines_.size(); ++i) {
            int top = area.top + static_cast<int>(i) * lineHeight_ - scroll_;
            if (top >= area.bottom) break;
            const LineSpan& line = lines_[i];
            // An empty line has nothing to draw but still takes up its height, since tops are
            // computed from the index.
            if (line.length == 0) continue;
            TextOutW(hdc, area.left, top, text_.c_str() + line.start,
                     static_cast<int>(line.length));
        }
        RestoreDC(hdc, saved);
    }
    // When all the text fits, neither track nor thumb is drawn.
    if (GetScrollRange() == 0) return;
    RECT track = TrackArea();
    int width = track.right - track.left;
    SIZE round{width, width};
    FillColor(hdc, track, trackColor_, round);
    ThumbSpan thumb = Thumb();
    RECT thumbRect{track.left, track.top + thumb.offset, track.right,
                   track.top + thumb.offset + thumb.length};
    FillColor(hdc, thumbRect, thumbColor_, round);
}

bool CTextViewUI::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!visible_ || !manager_) return false;
    // The handlers below use lineHeight_, scroll_ and the content height directly, so the layout
    // has to be current before any of them runs.
    EnsureWrapped();
    const int content = ContentHeight();
    const int view = ViewHeight();
    // Coordinates are signed: during a captured drag the pointer can be left of or above the
    // client area, and -1 would read as 65535 without the casts. The wheel and key cases do not
    // use this point.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT track = TrackArea();
    const int trackLength = track.bottom - track.top;
    switch (message) {
        case WM_MOUSEWHEEL: {
            // Three lines remain in force if the system setting cannot be read.
            UINT lines = 3;
            SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            // WHEEL_PAGESCROLL is the largest UINT; -1 is the form in which ScrollForWheel expects
            // a page per notch.
            int perNotch = lines == WHEEL_PAGESCROLL ? -1 : static_cast<int>(lines);
            SetScrollPos(ScrollForWheel(GET_WHEEL_DELTA_WPARAM(wParam), perNotch, scroll_,
                                        lineHeight_, content, view));
            return true;
        }
        case WM_KEYDOWN: {
            ScrollKey key;
            switch (wParam) {
                case VK_UP:
                    key = ScrollKey::kLineUp;
                    break;
                case VK_DOWN:
                    key = ScrollKey::kLineDown;
                    break;
                case VK_PRIOR:
                    key = ScrollKey::kPageUp;
                    break;
                case VK_NEXT:
                    key = ScrollKey::kPageDown;
                    break;
                case VK_HOME:
                    key = ScrollKey::kHome;
                    break;
                case VK_END:
                    key = ScrollKey::kEnd;
                    break;
                default:
                    return false;
            }
            SetScrollPos(ScrollForKey(key, scroll_, lineHeight_, content, view));
            return true;
        }
        case WM_LBUTTONDOWN:
        // In a window class that reports double clicks, the second of two quick presses arrives as
        // this message, so it has to act as a press too or fast paging would skip steps.
        case WM_LBUTTONDBLCLK: {
            if (MaxScroll(content, view) == 0 || !PtInRect(&track, point)) return false;
            ThumbSpan thumb = Thumb();
            int offset = point.y - track.top;
            if (offset >= thumb.offset && offset < thumb.offset + thumb.length) {
                dragging_ = true;
                // Keeping the grip stops the thumb from jumping to the pointer. A press at 60 on a
                // thumb starting at 50 stores 10, and moving to 75 then asks for a thumb top of
                // 65.
                dragGrab_ = offset - thumb.offset;
                // Capture keeps the moves and the button release coming when the pointer leaves
                // the window.
                SetCapture(manager_->GetPaintWindow());
            } else {
                SetScrollPos(ScrollForTrackPress(offset, trackLength, MinimumThumb(), scroll_,
                                                 lineHeight_, content, view));
            }
            return true;
        }
        case WM_MOUSEMOVE:
            if (!dragging_) return false;
            SetScrollPos(ScrollForThumbOffset(point.y - track.top - dragGrab_, trackLength,
                                              MinimumThumb(), content, view));
            return true;
        case WM_LBUTTONUP:
            if (!dragging_) return false;
            dragging_ = false;
            // Capture is given up only if the paint window still holds it, so one taken by another
            // window is left alone.
            if (GetCapture() == manager_->GetPaintWindow()) ReleaseCapture();
            return true;
        case WM_CAPTURECHANGED:
            // Once capture is lost the button release may never arrive here, so the drag ends now.
            // Returning false leaves the message open to the window as well.
            dragging_ = false;
            return false;
        default:
            return false;
    }
}

}  // namespace tarn::kit
