/*
 * Runs a frameless top-level window from creation to its final message. Create passes the object
 * to WindowProc, which ties it to the handle at WM_NCCREATE and sends later messages to
 * HandleMessage. There WM_CREATE builds and sizes the layout, derived classes are asked before the
 * built-in answers, and the rest goes to the paint manager and then to Windows. ShowModal lends
 * pointers to two of its locals: WM_CLOSE writes the result through one, and WM_NCDESTROY ends the
 * loop through the other.
 */
#include "kit/window_impl_base.h"

#include <algorithm>

#include "kit/builder.h"

namespace tarn::kit {

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase() {
    if (window_ && IsWindow(window_)) {
        // The derived part of the object is already gone, so the link is cut first: messages sent
        // during destruction then go to DefWindowProcW, and OnFinalMessage is not called on this
        // path.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool WindowImplBase::RegisterWindowClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    // Windows with the same class name share one registration; the first makes it, the others find
    // it here.
    if (GetClassInfoExW(instance, GetWindowClassName(), &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowImplBase::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    return RegisterClassExW(&wc) != 0;
}

namespace {

// Lives on Create's stack, which is long enough because WM_NCCREATE arrives before CreateWindowExW
// returns.
struct CreateRequest {
    WindowImplBase* window;
    int width;
    int height;
};

}  // namespace

HWND WindowImplBase::Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle, int x,
                            int y, int width, int height) {
    if (!RegisterWindowClass()) return nullptr;
    CreateRequest request{this, width, height};
    // WM_CREATE is also handled inside this call, so the layout is built and InitWindow has run by
    // the time the handle is returned.
    HWND created =
        CreateWindowExW(exStyle, GetWindowClassName(), title, style | WS_CLIPCHILDREN, x, y, width,
                        height, parent, nullptr, CPaintManagerUI::GetInstance(), &request);
    return created;
}

LRESULT CALLBACK WindowImplBase::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    WindowImplBase* self = nullptr;
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* request = static_cast<CreateRequest*>(create->lpCreateParams);
        self = request->window;
        self->window_ = window;
        self->requested_ = SIZE{request->width, request->height};
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<WindowImplBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE has stored the
    // object.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_pm.WindowDestroyed();
        self->window_ = nullptr;
        if (self->modalDone_) *self->modalDone_ = true;
        self->modalDone_ = nullptr;
        self->modalResult_ = nullptr;
        // Comes last because the object may delete itself here; nothing after it may touch self.
        self->OnFinalMessage(window);
        return result;
    }
    return self->HandleMessage(message, wParam, lParam);
}

// The order matters: the tree is built before its size is read, the window gets its final size
// before Relayout, and InitWindow runs last so that derived classes find a finished layout.
LRESULT WindowImplBase::OnCreate() {
    m_pm.Init(window_);
    m_pm.AddNotifier(this);
    CControlUI* root = BuildLayout(GetSkinFile(), m_pm,
                                   [this](const wchar_t* name) { return CreateControl(name); });
    m_pm.AttachRoot(root);
    // The size asked for, not the window's: a framed style may have been
    // given a minimum size already.
    SIZE layout = m_pm.Attributes().size;
    int width = requested_.cx;
    int height = requested_.cy;
    if (width <= 0) width = m_pm.Scale(layout.cx);
    if (height <= 0) height = m_pm.Scale(layout.cy);
    int dpi = m_pm.GetDPI();
    // The base size is kept in 96 dpi units: at 144 dpi a width of 600 is stored as 400.
    m_pm.SetBaseClientSize(SIZE{width * 96 / dpi, height * 96 / dpi});
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, now with wParam set, and the answer
    // to that removes the frame.
    SetWindowPos(window_, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    shadow_.Create(window_, m_pm);
    ApplyRegion();
    m_pm.Relayout();
    RemoveSizingFromSystemMenu();
    InitWindow();
    return 0;
}

// GetSystemMenu with FALSE gives this window its own copy of the menu, so other windows keep
// theirs.
void WindowImplBase::RemoveSizingFromSystemMenu() {
    // The menu stays (move, minimise, close); only what would resize goes.
    HMENU menu = GetSystemMenu(window_, FALSE);
    if (!menu) return;
    for (UINT command : {SC_SIZE, SC_MAXIMIZE})
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

// Called again on each WM_SIZE, since a region does not grow or shrink with its window. Without a
// corner size the window stays rectangular.
void WindowImplBase::ApplyRegion() {
    SIZE round = m_pm.Attributes().roundCorner;
    if (round.cx <= 0 && round.cy <= 0) return;
    RECT rect;
    GetWindowRect(window_, &rect);
    // The system owns the region once it is set.
    HRGN region = CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1,
                                     m_pm.Scale(round.cx), m_pm.Scale(round.cy));
    if (region && !SetWindowRgn(window_, region, TRUE)) DeleteObject(region);
}

LRESULT WindowImplBase::OnNcHitTest(LPARAM lParam) {
    // The casts to short keep the sign, which is needed on monitors left of or above the primary
    // one: 0xFFF6 is -10, not 65526.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window_, &point);
    return m_pm.IsCaptionPoint(point) ? HTCAPTION : HTCLIENT;
}

// WM_CREATE and WM_CLOSE never reach HandleCustomMessage; WM_SYSCOMMAND does unless OnSysCommand
// handled it or it would resize the window.
LRESULT WindowImplBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    LRESULT result = 0;
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_CLOSE:
            result = OnClose(message, wParam, lParam, handled);
            if (handled) return result;
            // The code given to Close arrives in wParam. A close from the system menu brings 0,
            // which replaces the IDCANCEL that ShowModal starts with.
            if (modalResult_) *modalResult_ = static_cast<UINT>(wParam);
            // The owner is enabled before this window goes, so it is the one
            // that becomes active.
            if (modalDone_) {
                if (HWND owner = GetWindow(window_, GW_OWNER)) EnableWindow(owner, TRUE);
            }
            DestroyWindow(window_);
            return 0;
        case WM_SYSCOMMAND:
            result = OnSysCommand(message, wParam, lParam, handled);
            if (handled) return result;
            // The layout sizes every window exactly: neither the keyboard's
            // Size command nor a maximise may change that, whatever the style.
            if (IsSizingCommand(wParam)) return 0;
            break;
        default:
            break;
    }
    result = HandleCustomMessage(message, wParam, lParam, handled);
    if (handled) return result;
    switch (message) {
        case WM_NCCALCSIZE:
            // The client area is the whole window: no system frame shows.
            if (wParam) return 0;
            break;
        case WM_NCACTIVATE:
            // The default handling would draw a title bar; TRUE lets the activation change proceed
            // without it.
            if (!IsIconic(window_)) return TRUE;
            break;
        case WM_NCPAINT:
            return 0;
        case WM_NCHITTEST:
            return OnNcHitTest(lParam);
        case WM_GETMINMAXINFO: {
            // A maximise asked from outside (ShowWindow) keeps the window's
            // own size.
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            RECT rect;
            if (info && GetWindowRect(window_, &rect) && !IsIconic(window_)) {
                info->ptMaxSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
                info->ptMaxPosition = POINT{rect.left, rect.top};
            }
            return 0;
        }
        // Must not return here: DefWindowProcW is what turns this message into WM_SIZE and
        // WM_MOVE.
        case WM_WINDOWPOSCHANGED:
            shadow_.Follow();
            break;
        case WM_SIZE:
            ApplyRegion();
            break;
        case WM_DESTROY:
            shadow_.Destroy();
            break;
        default:
            break;
    }
    if (m_pm.MessageHandler(message, wParam, lParam, result)) return result;
    return DefWindowProcW(window_, message, wParam, lParam);
}

void WindowImplBase::CenterWindow() {
    if (!window_) return;
    RECT rect;
    GetWindowRect(window_, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT area = monitor.rcWork;
    RECT center = area;
    HWND owner = GetWindow(window_, GW_OWNER);
    // A minimised owner's rectangle lies off the screen, so the work area is used instead.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &center);
    int x = (center.left + center.right - width) / 2;
    int y = (center.top + center.bottom - height) / 2;
    // With a work area from 0 to 1920 and a width of 800, x stays within 0 and 1120. The left
    // limit is applied last, so a window wider than the area still shows its left edge.
    x = std::max<int>(area.left, std::min<int>(x, area.right - width));
    y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
    SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowImplBase::SetIcon(UINT resourceId) {
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    // The window does not own icons set by WM_SETICON, so the members keep them alive.
    bigIcon_.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR)));
    smallIcon_.reset(static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
    if (bigIcon_) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    if (smallIcon_) SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void WindowImplBase::ResizeClient(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    int dpi = m_pm.GetDPI();
    m_pm.SetBaseClientSize(SIZE{width * 96 / dpi, height * 96 / dpi});
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowImplBase::ShowWindow(bool show, bool activate) {
    if (!window_) return;
    ::ShowWindow(window_, show ? (activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// Returns IDCANCEL when there is no window, or when it goes without passing through WM_CLOSE.
UINT WindowImplBase::ShowModal() {
    if (!window_) return IDCANCEL;
    HWND owner = GetWindow(window_, GW_OWNER);
    bool done = false;
    UINT result = IDCANCEL;
    modalDone_ = &done;
    modalResult_ = &result;
    ::ShowWindow(window_, SW_SHOWNORMAL);
    if (owner) EnableWindow(owner, FALSE);
    MSG message;
    // `this` may be gone once done is set (a heap window deletes itself).
    while (!done) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit message is posted again so that the outer loop ends too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (!done) {
        // The window is still alive, so it must forget these locals, or its later destruction
        // would write to a stack frame that is gone.
        modalDone_ = nullptr;
        modalResult_ = nullptr;
    }
    // Uses only the saved handle, not the object. It also covers a window destroyed without
    // WM_CLOSE, which leaves the owner disabled.
    if (owner && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    return result;
}

void WindowImplBase::Close(UINT code) {
    // Posting lets the calling code, perhaps a handler of this very window, finish before the
    // window goes.
    if (window_) ::PostMessageW(window_, WM_CLOSE, code, 0);
}

BOOL WindowImplBase::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(window_, message, wParam, lParam);
}

LRESULT WindowImplBase::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(window_, message, wParam, lParam);
}

}  // namespace tarn::kit
