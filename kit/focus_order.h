// Where Tab and Shift+Tab take the keyboard focus: the focusable controls in
// layout order (the tree walked depth first, as the layout file lists them).
#pragma once

#include "kit/control.h"

namespace tarn::kit {

// The focusable control after `current` (before it when backward), wrapping
// around; from no control, or one no longer in the tree, the first (last).
// Null when nothing in the tree can take the focus.
CControlUI* NextFocusable(CControlUI* root, CControlUI* current, bool backward);

}  // namespace tarn::kit
