// The part of a window that drags it, from <Window caption="l,t,r,b">.
#pragma once

#include <windows.h>

namespace tarn::kit {

// Client pixels of the caption area. `caption` is in 100 % pixels: l and t
// from the left and top edges, r from the right edge, b from the top edge
// (-1: to the bottom edge). Each length is scaled on its own.
RECT CaptionRect(const RECT& caption, SIZE client, int dpi);

}  // namespace tarn::kit
