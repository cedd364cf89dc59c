/*
 * Flattens the control tree parent first, reverses the list for backward moves and walks it once
 * around from the current control. The list is rebuilt on each call, so tree changes need no
 * upkeep.
 */
#include "kit/focus_order.h"

#include <algorithm>
#include <vector>

namespace tarn::kit {
namespace {

void Flatten(CControlUI* control, std::vector<CControlUI*>& out) {
    if (!control) return;
    out.push_back(control);
    for (int i = 0; i < control->GetCount(); ++i)
        Flatten(control->GetItemAt(i), out);
}

}  // namespace

CControlUI* NextFocusable(CControlUI* root, CControlUI* current, bool backward) {
    std::vector<CControlUI*> order;
    Flatten(root, order);
    if (backward) std::reverse(order.begin(), order.end());
    const size_t count = order.size();
    // A control that went away (or none) counts as standing before the first.
    auto found = std::find(order.begin(), order.end(), current);
    const bool inTree = found != order.end();
    const size_t start = inTree ? static_cast<size_t>(found - order.begin()) : 0;
    for (size_t step = 1; step <= count; ++step) {
        // From index 3 of 4, step 1 gives 0. The last step returns to the current control, so a
        // sole focusable one keeps the focus.
        size_t index = inTree ? (start + step) % count : step - 1;
        if (order[index]->IsFocusable()) return order[index];
    }
    return nullptr;
}

}  // namespace tarn::kit
