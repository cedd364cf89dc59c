/*
 * Turns a live control into the role, name and state a screen reader hears, in two steps. FactsOf
 * copies what the rules need out of the control into a plain ControlFacts, and DescribeControl
 * then decides from that copy alone. The role is settled first, because it decides whether the
 * control is exposed, whether its text may serve as its name and which state bits can apply.
 * DefaultActionName works from the finished role and state, so it needs neither the facts nor the
 * control.
 */
#include "kit/accessible_roles.h"

#include <oleacc.h>

#include "kit/button.h"
#include "kit/edit.h"
#include "kit/option.h"
#include "kit/paint_manager.h"

namespace tarn::kit {
namespace {

long RoleOf(const ControlFacts& facts) {
    switch (facts.kind) {
        case ControlKind::kButton:
            // Text drawn straight on the background with a hand pointer reads
            // as a link ("《用户许可协议》", "更多选项"); framed ones are buttons.
            return facts.handCursor && !facts.hasImage && !facts.text.empty()
                       ? ROLE_SYSTEM_LINK
                       : ROLE_SYSTEM_PUSHBUTTON;
        case ControlKind::kOption:
            return facts.grouped ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_CHECKBUTTON;
        case ControlKind::kCheckBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case ControlKind::kEdit:
            return ROLE_SYSTEM_TEXT;
        case ControlKind::kProgress:
            return ROLE_SYSTEM_PROGRESSBAR;
        case ControlKind::kLabel:
        case ControlKind::kText:
        case ControlKind::kOther:
            if (!facts.text.empty()) return ROLE_SYSTEM_STATICTEXT;
            // A picture is worth announcing only when the window named it;
            // backgrounds and shadows stay silent.
            if (facts.hasImage && !facts.givenName.empty()) return ROLE_SYSTEM_GRAPHIC;
            return 0;
    }
    return 0;
}

}  // namespace

AccessibleDescription DescribeControl(const ControlFacts& facts) {
    AccessibleDescription out;
    out.role = RoleOf(facts);
    // An unexposed control keeps an empty name and a state of 0, even when it is hidden or
    // disabled.
    if (out.role == 0) return out;
    // An edit's text is its value, never its name.
    if (!facts.text.empty() && out.role != ROLE_SYSTEM_TEXT) {
        out.name = facts.text;
    } else if (!facts.tooltip.empty()) {
        out.name = facts.tooltip;
    } else {
        out.name = facts.givenName;
    }
    if (!facts.shown) out.state |= STATE_SYSTEM_INVISIBLE;
    if (!facts.enabled) out.state |= STATE_SYSTEM_UNAVAILABLE;
    // Focusable is narrower than the fact of the same name: a focusable button that is disabled
    // gets the unavailable bit and loses this one.
    if (facts.focusable && facts.enabled && facts.shown) out.state |= STATE_SYSTEM_FOCUSABLE;
    if (facts.focused && facts.shown) out.state |= STATE_SYSTEM_FOCUSED;
    // Checked follows the role, not the kind, so a selected fact on a push button adds no bit.
    bool checkable = out.role == ROLE_SYSTEM_CHECKBUTTON || out.role == ROLE_SYSTEM_RADIOBUTTON;
    if (checkable && facts.selected) out.state |= STATE_SYSTEM_CHECKED;
    if (out.role == ROLE_SYSTEM_LINK) out.state |= STATE_SYSTEM_LINKED;
    if (out.role == ROLE_SYSTEM_TEXT && facts.readOnly) out.state |= STATE_SYSTEM_READONLY;
    return out;
}

const wchar_t* DefaultActionName(long role, long state) {
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
            return L"Press";
        case ROLE_SYSTEM_LINK:
            return L"Jump";
        case ROLE_SYSTEM_CHECKBUTTON:
            // The verb tells what the action will do next, so a box that is checked now answers
            // "Uncheck".
            return (state & STATE_SYSTEM_CHECKED) ? L"Uncheck" : L"Check";
        case ROLE_SYSTEM_RADIOBUTTON:
            return L"Select";
        case ROLE_SYSTEM_TEXT:
            return L"Focus";
        default:
            return nullptr;
    }
}

// The first interface name the control answers to decides its kind, so the order of the tests
// matters. A control answering to both CheckBox and Option becomes a kCheckBox.
ControlFacts FactsOf(CControlUI& control) {
    ControlFacts facts;
    if (control.GetInterface(L"Edit")) {
        facts.kind = ControlKind::kEdit;
    } else if (control.GetInterface(L"Progress")) {
        facts.kind = ControlKind::kProgress;
    } else if (control.GetInterface(L"CheckBox")) {
        facts.kind = ControlKind::kCheckBox;
    } else if (control.GetInterface(L"Option")) {
        facts.kind = ControlKind::kOption;
    } else if (control.GetInterface(L"Button")) {
        facts.kind = ControlKind::kButton;
    } else if (control.GetInterface(L"Text")) {
        facts.kind = ControlKind::kText;
    } else if (control.GetInterface(L"Label")) {
        facts.kind = ControlKind::kLabel;
    } else if (control.GetInterface(L"TextView")) {
        // A long text reads best as a read-only document a reader can walk.
        facts.kind = ControlKind::kEdit;
        facts.readOnly = true;
    }
    facts.text = control.GetText();
    facts.tooltip = control.GetToolTip();
    facts.givenName = control.GetAccessibleName();
    facts.hasImage = !control.GetBkImage().empty();
    if (auto* button = static_cast<CButtonUI*>(control.GetInterface(L"Button"))) {
        facts.hasImage = facts.hasImage || button->HasImages();
    }
    facts.handCursor = control.IsHandCursor();
    facts.enabled = control.IsEnabled();
    facts.shown = true;
    // The walk starts at the control itself and goes up to the root, so one hidden ancestor is
    // enough to make it not shown.
    for (CControlUI* up = &control; up; up = up->GetParent()) {
        if (!up->IsVisible()) facts.shown = false;
    }
    facts.focusable = control.IsFocusable();
    CPaintManagerUI* manager = control.GetManager();
    facts.focused = manager && manager->GetFocus() == &control;
    if (auto* option = static_cast<COptionUI*>(control.GetInterface(L"Option"))) {
        facts.selected = option->IsSelected();
        // A control whose kind came out as kCheckBox can still take its selected fact from the
        // Option interface, but it is never marked as grouped.
        facts.grouped = !option->GetGroup().empty() && facts.kind == ControlKind::kOption;
    }
    if (auto* edit = static_cast<CEditUI*>(control.GetInterface(L"Edit"))) {
        // This cannot undo the read-only mark of a TextView, since that branch is reached only
        // when the control has no Edit interface.
        facts.readOnly = edit->IsReadOnly();
        // The system edit keeps the real keyboard focus.
        facts.focused =
            facts.focused || (edit->NativeWindow() && ::GetFocus() == edit->NativeWindow());
    }
    return facts;
}

}  // namespace tarn::kit
