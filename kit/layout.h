// Placing a control tree inside a rectangle at a DPI: stacking with fixed and
// flexible sizes, padding, inset and child gaps; floating children at their
// `pos` relative to the parent; hidden children take no space.
#pragma once

#include <windows.h>

namespace tarn::kit {

class CControlUI;

// Gives `control` the rectangle and every visible descendant its own.
void LayoutTree(CControlUI& control, const RECT& rect, int dpi);

// The rectangle of a floating child inside its parent's rectangle.
RECT FloatRect(const RECT& parent, const RECT& pos, int width, int height, int dpi);

}  // namespace tarn::kit
