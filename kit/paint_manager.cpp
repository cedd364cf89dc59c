/*
 * Runs a tree of drawn controls inside one window: it lays them out, paints them through a back
 * buffer and turns window messages into control events. Init ties the manager to the window,
 * AttachRoot hands it the tree, and MessageHandler then routes each message, returning whether it
 * was dealt with. NeedUpdate marks the layout dirty, and the next Paint or WM_SIZE puts it right.
 * The hot, pushed and focused controls are plain pointers into the tree, so ForgetControl or
 * DetachRoot has to clear them before a control goes.
 */
#include "kit/paint_manager.h"

#include <algorithm>

#include "kit/accessible_window.h"
#include "kit/attribute_parse.h"
#include "kit/caption_area.h"
#include "kit/focus_order.h"
#include "kit/image_cache.h"
#include "kit/layout.h"
#include "kit/oleacc_functions.h"
#include "kit/option.h"
#include "kit/render.h"
#include "kit/resource_zip.h"

namespace tarn::kit {
namespace {

// Window property that leads the static timer procedures, which receive only a window handle, back
// to their manager.
const wchar_t kManagerProperty[] = L"TarnKitPaintManager";
// Below the ids handed to control timers; it goes through TooltipProc.
constexpr UINT_PTR kTooltipTimer = 0x7900;
constexpr UINT kTooltipDelay = 500;

HINSTANCE& Instance() {
    static HINSTANCE instance = nullptr;
    return instance;
}

// Visits a parent before its children, in child order; `visit` must not add or remove controls, as
// the walk goes by index.
template <typename Visit>
void VisitTree(CControlUI* control, Visit&& visit) {
    if (!control) return;
    visit(control);
    for (int i = 0; i < control->GetCount(); ++i)
        VisitTree(control->GetItemAt(i), visit);
}

// Whether the control and all its ancestors are visible.
bool ShownInTree(CControlUI* control) {
    for (; control; control = control->GetParent()) {
        if (!control->IsVisible()) return false;
    }
    return true;
}

CControlUI* TopInteractive(CControlUI* control, POINT point) {
    if (!control || !control->IsVisible()) return nullptr;
    const RECT& rect = control->GetPos();
    if (!PtInRect(&rect, point)) return nullptr;
    // Last child first, because later children are taken to lie on top. A plain child lets the
    // search go on to the siblings beneath it and then to the parent.
    for (int i = control->GetCount() - 1; i >= 0; --i) {
        if (CControlUI* found = TopInteractive(control->GetItemAt(i), point)) return found;
    }
    return control->IsInteractive() ? control : nullptr;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
    ReleaseAccessible();
    // Freed here, while the other members still exist for controls that call the manager as they
    // go.
    DetachRoot();
}

void CPaintManagerUI::SetInstance(HINSTANCE instance) {
    Instance() = instance;
}

HINSTANCE CPaintManagerUI::GetInstance() {
    return Instance() ? Instance() : GetModuleHandleW(nullptr);
}

void CPaintManagerUI::SetResourceZip(const void* bytes, size_t size) {
    SetResourceZipBytes(bytes, size);
    // Images cached from an earlier archive would otherwise go on being served.
    ClearImageCache();
}

void CPaintManagerUI::SetResourcePath(const std::wstring& folder) {
    SetResourceFolder(folder);
}

void CPaintManagerUI::Shutdown() {
    ClearImageCache();
}

int CPaintManagerUI::GetPrimaryMonitorDPI() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void CPaintManagerUI::MessageLoop() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void CPaintManagerUI::Init(HWND window) {
    window_ = window;
    SetPropW(window, kManagerProperty, this);
}

void CPaintManagerUI::AttachRoot(CControlUI* root) {
    // The old tree is freed first, so `root` must not be the one already attached. The manager
    // owns the new tree from here on.
    DetachRoot();
    root_.reset(root);
    if (root_) root_->SetManager(this, nullptr);
    // A layout may select several options of a group: the last one wins.
    std::map<std::wstring, COptionUI*> lastSelected;
    VisitTree(root_.get(), [&](CControlUI* control) {
        if (!control->GetInterface(L"Option")) return;
        auto* option = static_cast<COptionUI*>(control);
        if (option->IsSelected() && !option->GetGroup().empty()) {
            // The walk is in tree order, so a later option overwrites an earlier one: with the
            // first and third of a group selected, the third is stored and SelectInGroup then
            // clears the first.
            lastSelected[option->GetGroup()] = option;
        }
    });
    for (auto& entry : lastSelected)
        SelectInGroup(entry.second, false);
    NeedUpdate();
}

void CPaintManagerUI::DetachRoot() {
    // Cleared before the controls they point to are freed.
    hot_ = pushed_ = focus_ = nullptr;
    root_.reset();
    for (const Timer& timer : timers_) {
        if (window_) ::KillTimer(window_, timer.kitId);
    }
    timers_.clear();
}

// Lets go of everything tied to the window handle, which is still needed for the timers and the
// property and so is cleared after them. The control tree stays.
void CPaintManagerUI::WindowDestroyed() {
    for (const Timer& timer : timers_)
        ::KillTimer(window_, timer.kitId);
    timers_.clear();
    hot_ = pushed_ = focus_ = nullptr;
    ReleaseAccessible();
    if (window_) RemovePropW(window_, kManagerProperty);
    window_ = nullptr;
    backBuffer_.Reset();
}

CControlUI* CPaintManagerUI::FindControl(const std::wstring& name) const {
    return root_ ? root_->FindControlByName(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT point) const {
    return root_ ? root_->FindControlAt(point) : nullptr;
}

CControlUI* CPaintManagerUI::InteractiveAt(POINT point) const {
    return TopInteractive(root_.get(), point);
}

int CPaintManagerUI::Scale(int length) const {
    return ScaleLength(length, dpi_);
}

void CPaintManagerUI::SetDPI(int dpi) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    ClearFonts();
    NeedUpdate();
    if (window_ && baseClient_.cx > 0 && baseClient_.cy > 0) {
        SetWindowPos(window_, nullptr, 0, 0, Scale(baseClient_.cx), Scale(baseClient_.cy),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Needed even after SetWindowPos, which sends no WM_SIZE when the size is unchanged and is
    // skipped when no base size is set.
    Relayout();
    Invalidate();
}

void CPaintManagerUI::AddFont(const FontAttributes& font) {
    // A second font with an id replaces the first, and its cached handle goes too, so the next
    // GetFont builds the new one.
    fonts_.erase(std::remove_if(fonts_.begin(), fonts_.end(),
                                [&](const FontAttributes& f) { return f.id == font.id; }),
                 fonts_.end());
    fonts_.push_back(font);
    fontCache_.erase(font.id);
}

// Looks for the id, then for a font marked default, then takes the first one, and with no fonts at
// all falls back to the system's. An id that no font has, such as -1, thus gets the default.
HFONT CPaintManagerUI::GetFont(int id) {
    const FontAttributes* attrs = nullptr;
    for (const FontAttributes& font : fonts_) {
        if (font.id == id) attrs = &font;
    }
    if (!attrs) {
        for (const FontAttributes& font : fonts_) {
            if (font.isDefault) attrs = &font;
        }
    }
    if (!attrs && !fonts_.empty()) attrs = &fonts_.front();
    if (!attrs) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    auto found = fontCache_.find(attrs->id);
    if (found != fontCache_.end()) return found->second.get();
    LOGFONTW log{};
    // A negative height asks for the size of the characters themselves, without the internal
    // leading.
    log.lfHeight = -Scale(attrs->size);
    log.lfWeight = attrs->bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(log.lfFaceName, attrs->name.c_str(), LF_FACESIZE);
    UniqueFont font(CreateFontIndirectW(&log));
    HFONT handle = font.get();
    fontCache_.emplace(attrs->id, std::move(font));
    return handle;
}

void CPaintManagerUI::ClearFonts() {
    // Child windows still hold the old fonts until the next layout hands them
    // the new ones.
    for (auto& entry : fontCache_)
        retiredFonts_.push_back(std::move(entry.second));
    fontCache_.clear();
}

void CPaintManagerUI::AddDefaultAttributes(const std::wstring& className,
                                           const std::wstring& attributes) {
    defaults_[className] = attributes;
}

const std::wstring* CPaintManagerUI::GetDefaultAttributes(const std::wstring& className) const {
    auto found = defaults_.find(className);
    return found == defaults_.end() ? nullptr : &found->second;
}

const KitImage* CPaintManagerUI::GetImage(const std::wstring& file) const {
    return LoadImageScaled(file, ScalePercent(dpi_));
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    notifiers_.push_back(notifier);
}

void CPaintManagerUI::SendNotify(CControlUI* control, const wchar_t* type, WPARAM wParam,
                                 LPARAM lParam) {
    TNotifyUI message{type, control, wParam, lParam};
    // Loops over a copy, so a notifier may add another during the call; the new one is not told of
    // this message.
    for (INotifyUI* notifier : std::vector<INotifyUI*>(notifiers_))
        notifier->Notify(message);
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT milliseconds) {
    if (!window_ || !control) return false;
    // Ids may repeat between controls, so each pair of control and id gets a window-wide id of its
    // own. Asking again for the same pair reuses it, which restarts the timer with the new
    // interval.
    UINT_PTR kitId = 0;
    for (const Timer& timer : timers_) {
        if (timer.control == control && timer.id == id) kitId = timer.kitId;
    }
    if (kitId == 0) {
        kitId = ++nextTimerId_;
        timers_.push_back(Timer{control, id, kitId});
    }
    // With a procedure the timer never reaches the window procedure, so the
    // windows' own WM_TIMER handling cannot swallow it.
    return ::SetTimer(window_, kitId, milliseconds, &CPaintManagerUI::TimerProc) != 0;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->control == control && it->id == id) {
            if (window_) ::KillTimer(window_, it->kitId);
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimers(CControlUI* control) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->control == control) {
            if (window_) ::KillTimer(window_, it->kitId);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

void CALLBACK CPaintManagerUI::TimerProc(HWND window, UINT, UINT_PTR kitId, DWORD) {
    auto* manager = static_cast<CPaintManagerUI*>(GetPropW(window, kManagerProperty));
    if (manager) {
        manager->OnTimer(kitId);
    } else {
        ::KillTimer(window, kitId);
    }
}

// Fires once, as it stops its own timer first. By then the hot control may be gone or a press may
// have begun, and no tip is shown.
void CALLBACK CPaintManagerUI::TooltipProc(HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    auto* manager = static_cast<CPaintManagerUI*>(GetPropW(window, kManagerProperty));
    if (!manager || !manager->hot_ || manager->pushed_) return;
    POINT cursor;
    GetCursorPos(&cursor);
    manager->tooltip_.Show(window, manager->hot_->GetToolTip(), cursor, manager->GetFont(-1));
}

void CPaintManagerUI::OnTimer(UINT_PTR kitId) {
    for (const Timer& timer : timers_) {
        if (timer.kitId != kitId) continue;
        TEventUI event;
        event.Type = UIEVENT_TIMER;
        event.pSender = timer.control;
        event.wParam = timer.id;
        // The handler may start or stop timers and so change the list; nothing from the loop is
        // touched after it.
        timer.control->DoEvent(event);
        return;
    }
}

void CPaintManagerUI::Invalidate(const RECT& rect) {
    if (window_) InvalidateRect(window_, &rect, FALSE);
}

void CPaintManagerUI::Invalidate() {
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

// Only marks the layout, so several changes in a row cost one pass at the next paint.
void CPaintManagerUI::NeedUpdate() {
    layoutDirty_ = true;
    Invalidate();
}

void CPaintManagerUI::Relayout() {
    // Cleared first, so that a NeedUpdate made during the layout is not lost.
    layoutDirty_ = false;
    if (!root_ || !window_) return;
    RECT client;
    GetClientRect(window_, &client);
    LayoutTree(*root_, client, dpi_);
    SyncNativeChildren();
}

void CPaintManagerUI::SyncNativeChildren() {
    for (INativeChild* child : std::vector<INativeChild*>(nativeChildren_)) {
        auto* control = dynamic_cast<CControlUI*>(child);
        child->SyncNativeWindow(control && ShownInTree(control));
    }
    retiredFonts_.clear();
}

void CPaintManagerUI::ForgetControl(CControlUI* control) {
    KillTimers(control);
    if (hot_ == control) hot_ = nullptr;
    if (pushed_ == control) pushed_ = nullptr;
    if (focus_ == control) focus_ = nullptr;
}

void CPaintManagerUI::RaiseAccessibleEvent(CControlUI* control, DWORD event) {
    if (!window_ || !root_) return;
    // A control without an id of its own comes back as CHILDID_SELF, and only a state change is
    // then reported, for the window as a whole.
    long id = AccessibleChildId(root_.get(), control);
    if (id == CHILDID_SELF) {
        // A container shown or hidden changes which controls can be seen.
        if (event == EVENT_OBJECT_STATECHANGE) {
            NotifyWinEvent(EVENT_OBJECT_REORDER, window_, OBJID_CLIENT, CHILDID_SELF);
        }
        return;
    }
    NotifyWinEvent(event, window_, OBJID_CLIENT, id);
}

LRESULT CPaintManagerUI::AnswerGetObject(WPARAM wParam) {
    if (!accessible_) *accessible_.put() = new AccessibleWindow(this);
    const auto answer = Oleacc().lresultFromObject;
    if (!answer) return 0;
    return answer(kIidAccessible, wParam, accessible_.get());
}

void CPaintManagerUI::ReleaseAccessible() {
    if (!accessible_) return;
    // Readers may keep references past the release, so the object is cut off from the manager
    // first.
    accessible_->Disconnect();
    accessible_.reset();
}

void CPaintManagerUI::SelectInGroup(COptionUI* option, bool notify) {
    VisitTree(root_.get(), [&](CControlUI* control) {
        // GetInterface confirms the type before the static_cast. `option` itself is skipped
        // because it is the one that stays selected.
        if (control == option || !control->GetInterface(L"Option")) return;
        auto* other = static_cast<COptionUI*>(control);
        if (other->GetGroup() == option->GetGroup() && other->IsSelected()) {
            other->Selected(false, notify);
        }
    });
}

void CPaintManagerUI::AddNativeChild(INativeChild* child) {
    nativeChildren_.push_back(child);
}

void CPaintManagerUI::RemoveNativeChild(INativeChild* child) {
    nativeChildren_.erase(std::remove(nativeChildren_.begin(), nativeChildren_.end(), child),
                          nativeChildren_.end());
}

bool CPaintManagerUI::IsCaptionPoint(POINT client) const {
    if (!window_) return false;
    RECT rect;
    GetClientRect(window_, &rect);
    RECT area = CaptionRect(attributes_.caption, SIZE{rect.right, rect.bottom}, dpi_);
    return PtInRect(&area, client) && !InteractiveAt(client);
}

COLORREF CPaintManagerUI::BackBufferPixel(int x, int y, COLORREF fallback) const {
    if (!backBuffer_.pixels() || x < 0 || y < 0 || x >= backBuffer_.width() ||
        y >= backBuffer_.height()) {
        return fallback;
    }
    // Rows run from the top without padding. A pixel is 0xAARRGGBB while a COLORREF is 0x00BBGGRR:
    // 0xFF336699 comes back as 0x00996633.
    DWORD pixel = backBuffer_.pixels()[y * backBuffer_.width() + x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void CPaintManagerUI::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (layoutDirty_) Relayout();
    RECT client;
    GetClientRect(window_, &client);
    // A new buffer starts without the old picture; WM_SIZE invalidates the whole window, so all of
    // it is drawn again.
    if (backBuffer_.width() != client.right || backBuffer_.height() != client.bottom) {
        backBuffer_.Create(client.right, client.bottom);
    }
    if (backBuffer_.dc()) {
        HDC memory = backBuffer_.dc();
        int saved = SaveDC(memory);
        IntersectClipRect(memory, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right,
                          ps.rcPaint.bottom);
        FillRect(memory, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The top byte is the alpha: 0 means no background colour, and any other value is filled
        // as opaque.
        if (attributes_.bkColor >> 24) {
            UniqueBrush brush(CreateSolidBrush(RGB((attributes_.bkColor >> 16) & 0xFF,
                                                   (attributes_.bkColor >> 8) & 0xFF,
                                                   attributes_.bkColor & 0xFF)));
            FillRect(memory, &ps.rcPaint, brush.get());
        }
        if (root_) {
            if (!attributes_.bkImage.empty()) root_->DrawImage(memory, attributes_.bkImage);
            root_->DoPaint(memory, ps.rcPaint);
            PaintFocusRing(memory);
        }
        RestoreDC(memory, saved);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, memory, ps.rcPaint.left, ps.rcPaint.top,
               SRCCOPY);
    }
    EndPaint(window_, &ps);
}

void CPaintManagerUI::SetHot(CControlUI* control, POINT point) {
    // Called on each mouse move, so an unchanged control must not restart the tooltip delay.
    if (control == hot_) return;
    tooltip_.Hide();
    if (window_) ::KillTimer(window_, kTooltipTimer);
    if (window_ && control && !control->GetToolTip().empty()) {
        ::SetTimer(window_, kTooltipTimer, kTooltipDelay, &CPaintManagerUI::TooltipProc);
    }
    TEventUI event;
    event.ptMouse = point;
    if (hot_) {
        event.Type = UIEVENT_MOUSELEAVE;
        event.pSender = hot_;
        hot_->DoEvent(event);
    }
    // Changed between the two events, so the old control is still hot while it handles the leave
    // and the new one is hot already when it handles the enter.
    hot_ = control;
    if (hot_) {
        event.Type = UIEVENT_MOUSEENTER;
        event.pSender = hot_;
        hot_->DoEvent(event);
    }
}

// The ring lies outside the control, so repainting the control's own rectangle would leave it
// behind. With a width of 2, a control at 10, 10, 50, 30 has its ring's outer edge at 8, 8, 52,
// 32.
RECT CPaintManagerUI::FocusRingRect(CControlUI* control) const {
    RECT rect = control->GetPos();
    int width = std::max(1, Scale(2));
    InflateRect(&rect, width, width);
    return rect;
}

void CPaintManagerUI::PaintFocusRing(HDC dc) {
    if (!IsFocusShown() || !focus_->IsFocusable()) return;
    const int width = std::max(1, Scale(2));
    const RECT outer = FocusRingRect(focus_);
    // Top and bottom take the full width and the sides fit between them, so no corner is filled
    // twice.
    const RECT edges[] = {
        {outer.left, outer.top, outer.right, outer.top + width},
        {outer.left, outer.bottom - width, outer.right, outer.bottom},
        {outer.left, outer.top + width, outer.left + width, outer.bottom - width},
        {outer.right - width, outer.top + width, outer.right, outer.bottom - width}};
    for (const RECT& edge : edges)
        FillColor(dc, edge, attributes_.focusColor, SIZE{});
}

// Also runs when the control stays the same, since `shown` may differ: the ring's area is
// repainted and the system focus is put right, but no notification goes out.
void CPaintManagerUI::ChangeFocus(CControlUI* control, bool shown) {
    CControlUI* previous = focus_;
    if (previous) Invalidate(FocusRingRect(previous));
    // Set before the calls to ::SetFocus, which send messages at once: NativeChildFocused then
    // finds nothing to change, and WM_SETFOCUS does not send the focus back to the child just
    // left.
    focus_ = control;
    focusShown_ = control && shown;
    if (control) Invalidate(FocusRingRect(control));
    if (window_) {
        // Keys go to the system child that shows the focus, and back to the
        // window once the focus leaves it.
        auto* child = dynamic_cast<INativeChild*>(control);
        HWND native = child ? child->NativeWindow() : nullptr;
        HWND current = ::GetFocus();
        if (native) {
            if (current != native) ::SetFocus(native);
        } else if (current && IsChild(window_, current)) {
            ::SetFocus(window_);
        }
    }
    if (previous == control) return;
    SendNotify(control, L"setfocus");
    if (control) RaiseAccessibleEvent(control, EVENT_OBJECT_FOCUS);
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control && (control->GetManager() != this || !control->IsFocusable())) return;
    ChangeFocus(control, true);
}

void CPaintManagerUI::MoveFocus(bool backward) {
    tooltip_.Hide();
    ChangeFocus(NextFocusable(root_.get(), focus_, backward), true);
}

void CPaintManagerUI::NativeChildFocused(CControlUI* control) {
    // The child took the focus without the manager, so no ring is shown. When ChangeFocus put it
    // there, the check keeps the ring it asked for.
    if (focus_ != control) ChangeFocus(control, false);
}

bool CPaintManagerUI::OnKeyDown(WPARAM key, LPARAM flags) {
    // Bit 30 is set when the key was already down, so holding a key clicks once.
    const bool repeated = (flags & 0x40000000) != 0;
    const bool acting = IsFocusShown() && focus_->IsFocusable();
    switch (key) {
        case VK_TAB:
            MoveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_SPACE:
            if (acting && !repeated) focus_->PerformClick();
            return true;
        case VK_RETURN:
            // Without a focus the keyboard gave, Enter means nothing here; a
            // check box or option is toggled by Space alone.
            if (acting && !repeated && focus_->GetInterface(L"Button") &&
                !focus_->GetInterface(L"Option")) {
                focus_->PerformClick();
            }
            return true;
        default:
            return false;
    }
}

// True means the message is finished and `result` is its answer; false leaves it to the caller.
bool CPaintManagerUI::MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    // Signed, because with the mouse captured a point can lie left of or above the client area:
    // 0xFFFB is -5, not 65531.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
        case WM_PAINT:
            Paint();
            return true;
        case WM_ERASEBKGND:
            // Everything is painted from the back buffer; erasing would flicker.
            result = 1;
            return true;
        case WM_SIZE:
            // A minimised window's client area is empty, so the last layout is kept.
            if (wParam != SIZE_MINIMIZED) {
                Relayout();
                Invalidate();
            }
            return false;
        case WM_MOUSEMOVE: {
            // Tracking ends with each WM_MOUSELEAVE, so it is asked for again on the first move
            // after one.
            if (!trackingMouse_) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
                trackingMouse_ = TrackMouseEvent(&track) != FALSE;
            }
            CControlUI* over = InteractiveAt(point);
            if (over && !over->IsEnabled()) over = nullptr;
            // While pressed, only the pressed control can be hot.
            if (pushed_ && over != pushed_) over = nullptr;
            SetHot(over, point);
            return true;
        }
        case WM_MOUSELEAVE:
            trackingMouse_ = false;
            if (!pushed_) SetHot(nullptr, point);
            return true;
        // A fast second press comes as a double click in windows that ask for them; it counts as a
        // plain press here.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            CControlUI* over = InteractiveAt(point);
            tooltip_.Hide();
            // A click takes the focus where it can, and the ring goes: the
            // keys act again once the keyboard moved the focus.
            ChangeFocus(over && over->IsFocusable() ? over : focus_, false);
            if (!over || !over->IsEnabled()) return false;
            SetHot(over, point);
            // Kept until the release, and the capture brings that release here even from outside
            // the window.
            pushed_ = over;
            SetCapture(window_);
            TEventUI event;
            event.Type = UIEVENT_BUTTONDOWN;
            event.pSender = over;
            event.ptMouse = point;
            over->DoEvent(event);
            return true;
        }
        case WM_LBUTTONUP: {
            if (!pushed_) return false;
            CControlUI* control = pushed_;
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with `pushed_`
            // still set, that case would cancel the press with a leave event.
            pushed_ = nullptr;
            if (GetCapture() == window_) ReleaseCapture();
            TEventUI event;
            event.Type = UIEVENT_BUTTONUP;
            event.pSender = control;
            event.ptMouse = point;
            control->DoEvent(event);
            return true;
        }
        case WM_CAPTURECHANGED:
            // The capture went to another window, so the press ends with a leave and no button-up.
            // Clearing `hot_` lets the next mouse move enter the control afresh.
            if (pushed_ && reinterpret_cast<HWND>(lParam) != window_) {
                TEventUI event;
                event.Type = UIEVENT_MOUSELEAVE;
                event.pSender = pushed_;
                pushed_->DoEvent(event);
                pushed_ = nullptr;
                hot_ = nullptr;
            }
            return false;
        case WM_SETCURSOR: {
            if (LOWORD(lParam) != HTCLIENT) return false;
            POINT cursor;
            GetCursorPos(&cursor);
            ScreenToClient(window_, &cursor);
            CControlUI* over = InteractiveAt(cursor);
            if (!over) over = FindControl(cursor);
            if (over && over->IsHandCursor() && over->IsEnabled()) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                result = TRUE;
                return true;
            }
            return false;
        }
        case WM_KEYDOWN:
            return OnKeyDown(wParam, lParam);
        case WM_SETFOCUS:
            // Back to the system child that had the focus when the window
            // was left.
            if (auto* child = dynamic_cast<INativeChild*>(focus_)) {
                if (child->NativeWindow() && focus_->IsFocusable())
                    ::SetFocus(child->NativeWindow());
            }
            return false;
        // A disabled or read-only edit asks through WM_CTLCOLORSTATIC, so both messages are
        // answered alike.
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            for (INativeChild* child : nativeChildren_) {
                if (child->NativeWindow() != reinterpret_cast<HWND>(lParam)) continue;
                HBRUSH brush = child->ChildColors(reinterpret_cast<HDC>(wParam));
                if (!brush) return false;
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
            return false;
        case WM_COMMAND:
            // A copy, because the command may add or remove children. Menus and accelerators send
            // 0 in lParam, which would match a child whose window is not there.
            for (INativeChild* child : std::vector<INativeChild*>(nativeChildren_)) {
                if (lParam && child->NativeWindow() == reinterpret_cast<HWND>(lParam)) {
                    child->ChildCommand(HIWORD(wParam));
                    return true;
                }
            }
            return false;
        // lParam is cut to a LONG before the comparison, since OBJID_CLIENT is negative and may
        // arrive without sign extension in 64 bits.
        case WM_GETOBJECT:
            // Only the client area is ours; the system answers for the rest.
            if (static_cast<LONG>(lParam) != OBJID_CLIENT || !window_) return false;
            result = AnswerGetObject(wParam);
            return true;
        default:
            // The message number comes from a function, so it cannot be a case label. The click
            // goes through the pointer only after AccessibleChildId has given it an id under the
            // root.
            if (message == AccessibleActionMessage() && root_) {
                // The control may have gone since the reader asked.
                auto* control = reinterpret_cast<CControlUI*>(lParam);
                if (AccessibleChildId(root_.get(), control) != CHILDID_SELF) {
                    control->PerformClick();
                }
                return true;
            }
            return false;
    }
}

}  // namespace tarn::kit
