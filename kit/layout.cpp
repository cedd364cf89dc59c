/*
 * Assigns rectangles down a control tree, parent before children. LayoutTree sets the control's
 * own rectangle, shrinks it by the inset, places floating and overlaid children itself and leaves
 * rows and columns to Stack; both call LayoutTree again for each child they place. Lengths from
 * the properties are scaled to the DPI as they are used, while the rectangles passed down are
 * already in device pixels.
 */
#include "kit/layout.h"

#include <vector>

#include "kit/attribute_parse.h"
#include "kit/control.h"

namespace tarn::kit {
namespace {

RECT Deflate(const RECT& rect, const RECT& by, int dpi) {
    return RECT{rect.left + ScaleLength(by.left, dpi), rect.top + ScaleLength(by.top, dpi),
                rect.right - ScaleLength(by.right, dpi), rect.bottom - ScaleLength(by.bottom, dpi)};
}

// One stacking pass; `vertical` picks the direction. Fixed sizes come first,
// what is left is shared evenly by the flexible children, the last one
// taking the remainder of the division.
void Stack(CControlUI& parent, const RECT& area, bool vertical, int dpi) {
    const LayoutProps& props = parent.GetLayoutProps();
    std::vector<CControlUI*> items;
    for (int i = 0; i < parent.GetCount(); ++i) {
        CControlUI* child = parent.GetItemAt(i);
        if (!child->IsVisible()) continue;
        if (child->GetLayoutProps().floating) continue;
        items.push_back(child);
    }
    // Also keeps the size() - 1 below from wrapping round at zero.
    if (items.empty()) return;
    int gap = ScaleLength(props.childPadding, dpi);
    int available = vertical ? area.bottom - area.top : area.right - area.left;
    int used = gap * static_cast<int>(items.size() - 1);
    int flexible = 0;
    for (CControlUI* child : items) {
        const LayoutProps& p = child->GetLayoutProps();
        int fixed = vertical ? p.height : p.width;
        used += vertical ? ScaleLength(p.padding.top, dpi) + ScaleLength(p.padding.bottom, dpi)
                         : ScaleLength(p.padding.left, dpi) + ScaleLength(p.padding.right, dpi);
        if (fixed > 0) {
            used += ScaleLength(fixed, dpi);
        } else {
            ++flexible;
        }
    }
    int share = 0, remainder = 0;
    if (flexible > 0 && available > used) {
        // With 101 pixels available and 40 used, two flexible children share 61: 30 each, and the
        // last gets the 1 left over. If nothing is left they get length 0, and fixed ones may run
        // past the area.
        share = (available - used) / flexible;
        remainder = (available - used) % flexible;
    }
    int at = vertical ? area.top : area.left;
    int flexSeen = 0;
    for (CControlUI* child : items) {
        const LayoutProps& p = child->GetLayoutProps();
        RECT pad{ScaleLength(p.padding.left, dpi), ScaleLength(p.padding.top, dpi),
                 ScaleLength(p.padding.right, dpi), ScaleLength(p.padding.bottom, dpi)};
        int fixed = vertical ? p.height : p.width;
        int length = share;
        if (fixed > 0) {
            length = ScaleLength(fixed, dpi);
        } else if (++flexSeen == flexible) {
            length += remainder;
        }
        int across = vertical ? p.width : p.height;
        RECT rect;
        if (vertical) {
            rect.top = at + pad.top;
            rect.bottom = rect.top + length;
            rect.left = area.left + pad.left;
            // Across the stacking direction a fixed size is measured from the near edge; a size of
            // 0 or less fills the area up to the padding.
            rect.right = across > 0 ? rect.left + ScaleLength(across, dpi) : area.right - pad.right;
            at = rect.bottom + pad.bottom + gap;
        } else {
            rect.left = at + pad.left;
            rect.right = rect.left + length;
            rect.top = area.top + pad.top;
            rect.bottom =
                across > 0 ? rect.top + ScaleLength(across, dpi) : area.bottom - pad.bottom;
            at = rect.right + pad.right + gap;
        }
        LayoutTree(*child, rect, dpi);
    }
}

}  // namespace

RECT FloatRect(const RECT& parent, const RECT& pos, int width, int height, int dpi) {
    RECT rect;
    rect.left = parent.left + ScaleLength(pos.left, dpi);
    rect.top = parent.top + ScaleLength(pos.top, dpi);
    // A `pos.right` of 0 means the width decides; otherwise it is the right edge, measured from
    // the parent's left. With a parent at 100, a scaled `pos.left` of 10 and a scaled width of 30,
    // the child spans 110 to 140.
    rect.right = pos.right == 0 ? rect.left + ScaleLength(width, dpi)
                                : parent.left + ScaleLength(pos.right, dpi);
    rect.bottom = pos.bottom == 0 ? rect.top + ScaleLength(height, dpi)
                                  : parent.top + ScaleLength(pos.bottom, dpi);
    return rect;
}

void LayoutTree(CControlUI& control, const RECT& rect, int dpi) {
    control.SetPos(rect);
    LayoutKind kind = control.GetLayoutKind();
    // Children of such a control are left where they were.
    if (kind == LayoutKind::kNone) return;
    RECT area = Deflate(rect, control.GetLayoutProps().inset, dpi);
    for (int i = 0; i < control.GetCount(); ++i) {
        CControlUI* child = control.GetItemAt(i);
        const LayoutProps& p = child->GetLayoutProps();
        if (!child->IsVisible()) continue;
        if (p.floating) {
            // Measured from the full rectangle, so the inset does not move a floating child.
            LayoutTree(*child, FloatRect(rect, p.pos, p.width, p.height, dpi), dpi);
        } else if (kind == LayoutKind::kStack) {
            // Each child gets the whole area less its padding, so they overlap; width and height
            // are not used.
            LayoutTree(*child, Deflate(area, p.padding, dpi), dpi);
        }
    }
    if (kind == LayoutKind::kVertical || kind == LayoutKind::kHorizontal) {
        Stack(control, area, kind == LayoutKind::kVertical, dpi);
    }
}

}  // namespace tarn::kit
