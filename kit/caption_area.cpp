/*
 * Scales the caption insets and measures the right one from the client width.
 */
#include "kit/caption_area.h"

#include "kit/attribute_parse.h"

namespace tarn::kit {

RECT CaptionRect(const RECT& caption, SIZE client, int dpi) {
    RECT area{ScaleLength(caption.left, dpi), ScaleLength(caption.top, dpi),
              client.cx - ScaleLength(caption.right, dpi),
              caption.bottom < 0 ? client.cy : ScaleLength(caption.bottom, dpi)};
    // In a narrow window a left of 10 and a right of -10 become an empty width.
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

}  // namespace tarn::kit
