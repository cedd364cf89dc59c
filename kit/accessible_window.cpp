/*
 * Answers a screen reader's calls about one window from a flat list of its exposed leaf controls,
 * rebuilt from the control tree whenever it is needed. A child id is a position in that list, so
 * an id kept by a reader may name another control once the tree changes. ControlOf turns ids into
 * controls and refuses them when the window is gone; roles, names and states then come from
 * FactsOf and DescribeControl. Default actions are not run inside the call but posted to the
 * window. The object is reference counted and may outlive the window, which is why manager_ can be
 * null.
 */
#include "kit/accessible_window.h"

#include <cwchar>
#include <string>

#include "kit/accessible_roles.h"
#include "kit/control.h"
#include "kit/oleacc_functions.h"
#include "kit/paint_manager.h"
#include "kit/progress.h"

namespace tarn::kit {
namespace {

// Walks depth first and lists only controls without children, so a container is passed over even
// if it has text, while its children are still visited. A root holding a label with text, a bare
// spacer and a box with a button and an edit gives the label id 1, the button id 2 and the edit id
// 3.
void Collect(CControlUI* control, std::vector<CControlUI*>& out) {
    if (!control) return;
    if (control->GetCount() == 0 && DescribeControl(FactsOf(*control)).role != 0) {
        out.push_back(control);
    }
    for (int i = 0; i < control->GetCount(); ++i)
        Collect(control->GetItemAt(i), out);
}

// The caller must have checked out already, and owns the BSTR it gets. Empty text gives S_FALSE
// and a null string, which tells the reader there is nothing to say.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Checks the pointer itself, unlike GiveText, because its callers hand theirs straight through.
HRESULT NoText(BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
}

// VariantInit overwrites without freeing, so the VARIANT must not hold a string or interface at
// this point.
void SetChild(VARIANT* out, long id) {
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = id;
}

}  // namespace

std::vector<CControlUI*> AccessibleControls(CControlUI* root) {
    std::vector<CControlUI*> out;
    Collect(root, out);
    return out;
}

// The pointer is only compared, never read through. A null control is never in the list and also
// gives CHILDID_SELF.
long AccessibleChildId(CControlUI* root, const CControlUI* control) {
    std::vector<CControlUI*> controls = AccessibleControls(root);
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) return static_cast<long>(i + 1);
    }
    return CHILDID_SELF;
}

// The number is assigned at run time, so a window procedure has to compare against this function
// and cannot use it as a case label. The static registers the name once.
UINT AccessibleActionMessage() {
    static const UINT message = RegisterWindowMessageW(L"TarnKitAccessibleAction");
    return message;
}

// The reference count starts at 1, so the creator already holds a reference and gives it up with
// Release. The manager is borrowed and never deleted here.
AccessibleWindow::AccessibleWindow(CPaintManagerUI* manager) : manager_(manager) {}

HRESULT AccessibleWindow::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // One pointer serves all three ids, which also gives the stable IUnknown identity COM asks
    // for.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, kIidAccessible)) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleWindow::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG AccessibleWindow::Release() {
    // The count is kept in a local because refs_ no longer exists after the delete.
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// Reporting no type information, together with the E_NOTIMPL answers of the other IDispatch
// methods, leaves calls through the interface's own methods as the one way to use this object.
HRESULT AccessibleWindow::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleWindow::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT AccessibleWindow::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT AccessibleWindow::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
    return E_NOTIMPL;
}

// Has three outcomes: a control; null with *self set, for the window itself; or null with a
// failure in *status. Callers must test the status and then self before they use the pointer.
CControlUI* AccessibleWindow::ControlOf(const VARIANT& child, HRESULT* status, bool* self) const {
    *self = false;
    *status = S_OK;
    if (!manager_ || !manager_->GetPaintWindow()) {
        *status = CO_E_OBJNOTCONNECTED;
        return nullptr;
    }
    if (child.vt != VT_I4) {
        *status = E_INVALIDARG;
        return nullptr;
    }
    if (child.lVal == CHILDID_SELF) {
        *self = true;
        return nullptr;
    }
    std::vector<CControlUI*> controls = AccessibleControls(manager_->GetRoot());
    // With three controls, ids 1 to 3 give indexes 0 to 2, while 4 and any negative id are
    // refused.
    if (child.lVal < 1 || static_cast<size_t>(child.lVal) > controls.size()) {
        *status = E_INVALIDARG;
        return nullptr;
    }
    return controls[static_cast<size_t>(child.lVal) - 1];
}

HRESULT AccessibleWindow::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!manager_ || !manager_->GetPaintWindow()) return CO_E_OBJNOTCONNECTED;
    // The parent of this client area object is the system's standard object for the same window.
    // The function that makes it is looked up through Oleacc() and may be absent.
    const auto create = Oleacc().createStdAccessibleObject;
    if (!create) return E_FAIL;
    return create(manager_->GetPaintWindow(), OBJID_WINDOW, IID_IDispatch,
                  reinterpret_cast<void**>(parent));
}

HRESULT AccessibleWindow::get_accChildCount(LONG* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!manager_ || !manager_->GetPaintWindow()) return CO_E_OBJNOTCONNECTED;
    *count = static_cast<LONG>(AccessibleControls(manager_->GetRoot()).size());
    return S_OK;
}

HRESULT AccessibleWindow::get_accChild(VARIANT child, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT status;
    bool self;
    ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    if (self) {
        // The reader receives a reference of its own and releases it when done.
        AddRef();
        *out = this;
        return S_OK;
    }
    // Controls are simple elements: the reader asks this object about them.
    return S_FALSE;
}

HRESULT AccessibleWindow::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    if (self) {
        // A title longer than 255 characters is cut to fit, and an untitled window leaves the
        // buffer empty, so the answer is S_FALSE.
        wchar_t title[256] = L"";
        GetWindowTextW(manager_->GetPaintWindow(), title, 256);
        return GiveText(title, name);
    }
    return GiveText(DescribeControl(FactsOf(*control)).name, name);
}

HRESULT AccessibleWindow::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    if (self) return S_FALSE;
    if (auto* progress = static_cast<CProgressUI*>(control->GetInterface(L"Progress"))) {
        // The fill is asked for on a scale of 100, so the result can be written as a percentage:
        // 40 becomes "40%".
        int percent = ProgressFill(100, progress->GetMinValue(), progress->GetMaxValue(),
                                   progress->GetValue());
        return GiveText(std::to_wstring(percent) + L"%", value);
    }
    // GiveText is not used here because an empty edit still has a value: the reader gets an empty
    // string and S_OK, not S_FALSE.
    if (control->GetInterface(L"Edit") || control->GetInterface(L"TextView")) {
        *value = SysAllocString(control->GetText().c_str());
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    return S_FALSE;
}

HRESULT AccessibleWindow::get_accDescription(VARIANT, BSTR* text) {
    return NoText(text);
}

HRESULT AccessibleWindow::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    VariantInit(role);
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    SetChild(role, self ? ROLE_SYSTEM_CLIENT : DescribeControl(FactsOf(*control)).role);
    return S_OK;
}

HRESULT AccessibleWindow::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    VariantInit(state);
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    if (self) {
        HWND window = manager_->GetPaintWindow();
        long bits = STATE_SYSTEM_FOCUSABLE;
        if (!IsWindowVisible(window)) bits |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(window)) bits |= STATE_SYSTEM_UNAVAILABLE;
        // The window counts as focused only while its manager names no focused control; otherwise
        // the focus belongs to that control.
        if (GetFocus() == window && !manager_->GetFocus()) bits |= STATE_SYSTEM_FOCUSED;
        SetChild(state, bits);
        return S_OK;
    }
    SetChild(state, DescribeControl(FactsOf(*control)).state);
    return S_OK;
}

HRESULT AccessibleWindow::get_accHelp(VARIANT, BSTR* help) {
    return NoText(help);
}

HRESULT AccessibleWindow::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
    if (topic) *topic = 0;
    return NoText(file);
}

HRESULT AccessibleWindow::get_accKeyboardShortcut(VARIANT, BSTR* keys) {
    return NoText(keys);
}

HRESULT AccessibleWindow::get_accFocus(VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!manager_ || !manager_->GetPaintWindow()) return CO_E_OBJNOTCONNECTED;
    // The first listed control that reports focus wins. FactsOf also looks at the native window of
    // an edit, so an edit being typed in is found although the paint window itself lacks the
    // keyboard focus.
    std::vector<CControlUI*> controls = AccessibleControls(manager_->GetRoot());
    for (size_t i = 0; i < controls.size(); ++i) {
        if (FactsOf(*controls[i]).focused) {
            SetChild(child, static_cast<long>(i + 1));
            return S_OK;
        }
    }
    // Reached when no listed control has the focus, for instance right after the window was
    // activated.
    if (GetFocus() == manager_->GetPaintWindow()) {
        SetChild(child, CHILDID_SELF);
        return S_OK;
    }
    return S_FALSE;
}

// No selection is ever reported: the VARIANT stays empty and S_FALSE says so.
HRESULT AccessibleWindow::get_accSelection(VARIANT* children) {
    if (!children) return E_POINTER;
    VariantInit(children);
    return manager_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT AccessibleWindow::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    if (self) return S_FALSE;
    AccessibleDescription description = DescribeControl(FactsOf(*control));
    const wchar_t* verb = DefaultActionName(description.role, description.state);
    return verb ? GiveText(verb, action) : S_FALSE;
}

HRESULT AccessibleWindow::accSelect(LONG flags, VARIANT child) {
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    // The flags must equal SELFLAG_TAKEFOCUS exactly; a combination with another selection flag is
    // refused too.
    if (self || flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    // The focusable fact does not take the enabled state into account, so that is tested
    // separately.
    if (!FactsOf(*control).focusable || !control->IsEnabled()) return E_FAIL;
    // An edit is clicked instead of focused through the manager, because the real keyboard focus
    // belongs to its system edit window.
    if (control->GetInterface(L"Edit")) return control->PerformClick() ? S_OK : E_FAIL;
    manager_->SetFocus(control);
    return S_OK;
}

HRESULT AccessibleWindow::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                      VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    RECT rect;
    if (self) {
        GetClientRect(manager_->GetPaintWindow(), &rect);
    } else {
        rect = control->GetPos();
    }
    // Only the top left corner is converted to the screen; the size is taken from the client
    // rectangle. A control at 10,20,110,50 in a client area that starts at 300,200 on the screen
    // gives left 310, top 220, width 100 and height 30.
    POINT origin{rect.left, rect.top};
    ClientToScreen(manager_->GetPaintWindow(), &origin);
    *left = origin.x;
    *top = origin.y;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

HRESULT AccessibleWindow::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    VariantInit(end);
    HRESULT status;
    bool self;
    ControlOf(start, &status, &self);
    if (FAILED(status)) return status;
    long count = static_cast<long>(AccessibleControls(manager_->GetRoot()).size());
    // Zero stands for no neighbour, and the range test below turns it into S_FALSE. With three
    // controls, next from 3 gives 4 and previous from 1 gives 0, both out of range. Directions
    // such as up or left keep the zero, and so does the last child of an empty list.
    long target = 0;
    if (self) {
        if (direction == NAVDIR_FIRSTCHILD) target = 1;
        if (direction == NAVDIR_LASTCHILD) target = count;
    } else if (direction == NAVDIR_NEXT) {
        target = start.lVal + 1;
    } else if (direction == NAVDIR_PREVIOUS) {
        target = start.lVal - 1;
    }
    if (target < 1 || target > count) return S_FALSE;
    SetChild(end, target);
    return S_OK;
}

HRESULT AccessibleWindow::accHitTest(LONG x, LONG y, VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!manager_ || !manager_->GetPaintWindow()) return CO_E_OBJNOTCONNECTED;
    HWND window = manager_->GetPaintWindow();
    POINT point{x, y};
    ScreenToClient(window, &point);
    RECT client;
    GetClientRect(window, &client);
    if (!PtInRect(&client, point)) return S_FALSE;
    std::vector<CControlUI*> controls = AccessibleControls(manager_->GetRoot());
    // Later controls paint over earlier ones.
    for (size_t i = controls.size(); i-- > 0;) {
        const RECT& rect = controls[i]->GetPos();
        // Hidden controls are in the list as well, so without the shown test one could answer for
        // the visible control beneath it.
        if (FactsOf(*controls[i]).shown && PtInRect(&rect, point)) {
            SetChild(child, static_cast<long>(i + 1));
            return S_OK;
        }
    }
    // A point over bare background inside the client area belongs to the window itself.
    SetChild(child, CHILDID_SELF);
    return S_OK;
}

HRESULT AccessibleWindow::accDoDefaultAction(VARIANT child) {
    HRESULT status;
    bool self;
    CControlUI* control = ControlOf(child, &status, &self);
    if (FAILED(status)) return status;
    if (self) return DISP_E_MEMBERNOTFOUND;
    AccessibleDescription description = DescribeControl(FactsOf(*control));
    // A role without a verb has no action, so this answer always agrees with get_accDefaultAction.
    if (!DefaultActionName(description.role, description.state)) return DISP_E_MEMBERNOTFOUND;
    if (description.state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE)) return E_FAIL;
    // S_OK means only that the message was queued; the action itself has not run yet when the
    // reader gets its answer.
    return PostMessageW(manager_->GetPaintWindow(), AccessibleActionMessage(), 0,
                        reinterpret_cast<LPARAM>(control))
               ? S_OK
               : E_FAIL;
}

// Readers cannot rename a control or set its value through this object; this method and the next
// refuse every child alike.
HRESULT AccessibleWindow::put_accName(VARIANT, BSTR) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleWindow::put_accValue(VARIANT, BSTR) {
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace tarn::kit
