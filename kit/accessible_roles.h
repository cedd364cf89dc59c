// What a screen reader is told about one control (its MSAA role, name and
// state), decided from plain facts so the rules need no window to test.
#pragma once

#include <windows.h>

#include <string>

namespace tarn::kit {

class CControlUI;

enum class ControlKind { kOther, kLabel, kText, kButton, kOption, kCheckBox, kEdit, kProgress };

// A control as the rules see it.
struct ControlFacts {
    ControlKind kind = ControlKind::kOther;
    std::wstring text;
    std::wstring tooltip;
    // Given by the window (from the language bundle) where text and tooltip say nothing.
    std::wstring givenName;
    bool hasImage = false;
    bool handCursor = false;
    bool grouped = false;  // an option in a group is a radio button
    bool enabled = true;
    bool shown = true;  // the control and every ancestor visible
    bool focusable = false;
    bool focused = false;
    bool selected = false;
    bool readOnly = false;
};

struct AccessibleDescription {
    long role = 0;  // 0: the control is not exposed (spacers, containers, bare pictures)
    std::wstring name;
    long state = 0;
};

[[nodiscard]] AccessibleDescription DescribeControl(const ControlFacts& facts);
// The verb a reader announces for the default action of a role and state;
// nullptr when the role has none.
const wchar_t* DefaultActionName(long role, long state);
// Reads the facts of a live control; focus comes from its manager.
ControlFacts FactsOf(CControlUI& control);

}  // namespace tarn::kit
