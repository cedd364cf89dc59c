/*
 * Draws a bar whose filled part follows a value within a range. Values set from attributes or code
 * are stored and trigger a repaint; PaintStatusImage then turns them into a pixel width through
 * ProgressFill and paints colour first, image over it. Range checks happen at that point, not in
 * the setters.
 */
#include "kit/progress.h"

#include <algorithm>
#include <cwchar>

#include "kit/attribute_parse.h"
#include "kit/paint_manager.h"
#include "kit/render.h"

namespace tarn::kit {

// An empty or reversed range gives 0, which also avoids dividing by zero. The product is widened
// to 64 bits before the division. Rounding is down, so width 10 with 99 of 0..100 gives 9, and the
// bar is full only at max.
int ProgressFill(int width, int min, int max, int value) {
    if (max <= min || width <= 0) return 0;
    value = std::clamp(value, min, max);
    return static_cast<int>(static_cast<long long>(width) * (value - min) / (max - min));
}

CControlUI* CProgressUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Progress") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"min") == 0) {
        if (auto v = ParseInt(value)) SetMinValue(*v);
    } else if (std::wcscmp(name, L"max") == 0) {
        if (auto v = ParseInt(value)) SetMaxValue(*v);
    } else if (std::wcscmp(name, L"value") == 0) {
        if (auto v = ParseInt(value)) SetValue(*v);
    } else if (std::wcscmp(name, L"foreimage") == 0) {
        foreImage_ = value;
    } else if (std::wcscmp(name, L"forecolor") == 0) {
        if (auto c = ParseColor(value)) foreColor_ = *c;
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

// The value is kept unclamped, so it may be set before the range that contains it. An unchanged
// value causes neither a repaint nor an accessibility event.
void CProgressUI::SetValue(int value) {
    if (value_ == value) return;
    value_ = value;
    Invalidate();
    if (manager_) manager_->RaiseAccessibleEvent(this, EVENT_OBJECT_VALUECHANGE);
}

void CProgressUI::SetMinValue(int value) {
    min_ = value;
    Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
    max_ = value;
    Invalidate();
}

void CProgressUI::PaintStatusImage(HDC hdc) {
    if (!manager_) return;
    int fill = ProgressFill(rect_.right - rect_.left, min_, max_, value_);
    if (fill <= 0) return;
    RECT bar{rect_.left, rect_.top, rect_.left + fill, rect_.bottom};
    SIZE round{manager_->Scale(borderRound_.cx), manager_->Scale(borderRound_.cy)};
    if (foreColor_ >> 24) FillColor(hdc, bar, foreColor_, round);
    if (!foreImage_.empty()) {
        int saved = SaveDC(hdc);
        // The clip cuts the image off at the fill edge; RestoreDC brings back the earlier clip for
        // later painting.
        IntersectClipRect(hdc, bar.left, bar.top, bar.right, bar.bottom);
        DrawImage(hdc, foreImage_);
        RestoreDC(hdc, saved);
    }
}

}  // namespace tarn::kit
