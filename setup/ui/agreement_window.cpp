/*
 * Shows a web page in a modal window and switches to a text view when the page cannot be read.
 * ShowPageWindow keeps the order: create the window, set its DPI, attach the page handler, start
 * the wait, then run the modal loop. The handler, the timer and the check for a missing engine all
 * report to OnPageEvent, where NextPageShown decides what is shown next. The two concrete windows
 * differ only in their layout and control names.
 */
#include "ui/agreement_window.h"

#include <memory>
#include <string>

#include "kit/text_view.h"
#include "kit/web_browser.h"
#include "kit/window_impl_base.h"
#include "text/language_bundle.h"
#include "ui/accessible_names.h"
#include "ui/box_messages.h"
#include "ui/custom_web_event_handler.h"
#include "ui/page_fallback.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

// The page window's own timer: the bounded wait for a readable document.
constexpr UINT_PTR kPageWaitTimerId = 2025;

constexpr DWORD kPageWindowStyle =
    WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// One web page in a window of its own, or the installer's copy of its text
// when the page cannot be read; lives on the heap and deletes itself once its
// window is gone.
class CPageWindow : public kit::WindowImplBase {
public:
    CPageWindow(const wchar_t* layoutPattern, const wchar_t* browserName, const wchar_t* textName)
        : layoutPattern_(layoutPattern), browserName_(browserName), textName_(textName) {}

    // Relies on browser_, which InitWindow fills in, so it has no effect before the window's
    // controls exist.
    void AttachHandler(int dpi) {
        if (!browser_) return;
        handler_ = AttachPageHandler(*browser_, dpi);
        // The callback holds a plain this, which is sound only while the window lives; the window
        // owns the handler and detaches it in OnFinalMessage.
        handler_->SetPageEvents([this](PageEvent event) { OnPageEvent(event); });
    }

    // Without an embedded browser there is nothing to wait for.
    void WatchPage() {
        if (!browser_ || !browser_->GetWebBrowser2()) {
            OnPageEvent(PageEvent::kNoEngine);
            return;
        }
        ::SetTimer(GetHWND(), kPageWaitTimerId, kPageWaitMilliseconds, nullptr);
    }

protected:
    const wchar_t* GetWindowClassName() const override { return L"wnd_user_argment"; }

    std::wstring GetSkinFile() override {
        std::wstring name = layoutPattern_;
        // The pattern must contain "%s", as replace throws when find returns npos. With the name
        // "zh_CN", "wnd_agreement_%s.xml" becomes "wnd_agreement_zh_CN.xml".
        name.replace(name.find(L"%s"), 2, LanguageName());
        return name;
    }

    void InitWindow() override {
        GiveAccessibleNames(m_pm);
        // A layout without one of these controls leaves its pointer null, which is why each later
        // use tests it.
        if (kit::CControlUI* control = m_pm.FindControl(browserName_)) {
            browser_ = static_cast<kit::CWebBrowserUI*>(control->GetInterface(L"WebBrowser"));
        }
        if (kit::CControlUI* control = m_pm.FindControl(textName_)) {
            text_ = static_cast<kit::CTextViewUI*>(control->GetInterface(L"TextView"));
        }
    }

    void Notify(kit::TNotifyUI& notification) override {
        if (_wcsicmp(notification.sType.c_str(), L"click") != 0 || !notification.pSender) return;
        const wchar_t* name = notification.pSender->GetName().c_str();
        if (_wcsicmp(name, L"btn_close") == 0 || _wcsicmp(name, L"btn_closewin") == 0) Close();
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (IsSwallowedBoxMessage(message)) return 0;
        if (message == WM_TIMER && wParam == kPageWaitTimerId) {
            ::KillTimer(GetHWND(), kPageWaitTimerId);
            // SetTimer repeats until it is killed, so the timer is stopped first and the wait ends
            // only once.
            OnPageEvent(PageEvent::kWaitOver);
            return 0;
        }
        // The text view sees messages only while it is the thing shown; those it does not handle
        // go on to the code below.
        if (shown_ == PageShown::kCarriedText && text_ &&
            text_->HandleWindowMessage(message, wParam, lParam)) {
            return 0;
        }
        if (message == WM_DPICHANGED) {
            RescaleForDpiChange(m_pm, GetHWND(), wParam, lParam);
            return 0;
        }
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }

    void OnFinalMessage(HWND) override {
        // The browser may still call its handler while the control tree goes.
        if (browser_) browser_->SetWebBrowserEventHandler(nullptr);
        // handler_ belongs to this class and is destroyed before the base class's members, so the
        // browser has to be detached by now. Nothing may touch the object after this line.
        delete this;
    }

private:
    void OnPageEvent(PageEvent event) {
        PageShown next = NextPageShown(shown_, event);
        // An event that leaves the state as it was stops here, so the controls are not switched a
        // second time.
        if (next == shown_) return;
        shown_ = next;
        // Only the change to the carried text needs work on the controls and ends the wait early.
        if (shown_ != PageShown::kCarriedText) return;
        if (GetHWND()) ::KillTimer(GetHWND(), kPageWaitTimerId);
        if (browser_) browser_->SetVisible(false);
        if (text_) text_->SetVisible(true);
        // The hidden browser may have held the keyboard; the text takes it.
        if (GetHWND() && ::IsChild(GetHWND(), ::GetFocus())) {
            ::SetFocus(GetHWND());
        }
    }

    // These three are kept as pointers, not copies, so the names must outlive the window; the
    // classes below pass string literals.
    const wchar_t* layoutPattern_;
    const wchar_t* browserName_;
    const wchar_t* textName_;
    kit::CWebBrowserUI* browser_ = nullptr;
    kit::CTextViewUI* text_ = nullptr;
    PageShown shown_ = PageShown::kWaiting;
    std::unique_ptr<CCustomWebEventHandler> handler_;
};

class CWndAgreement : public CPageWindow {
public:
    CWndAgreement()
        : CPageWindow(L"wnd_agreement_%s.xml", L"agreement_browser", L"agreement_text") {}
};

class CWndPrivacy : public CPageWindow {
public:
    CWndPrivacy() : CPageWindow(L"wnd_privacy_%s.xml", L"privacy_browser", L"privacy_text") {}
};

// Takes over window, which must come from new: it is deleted here when creation fails and by its
// own final message otherwise.
void ShowPageWindow(CPageWindow* window, HWND owner, const wchar_t* title) {
    if (!window->Create(owner, title, kPageWindowStyle, 0)) {
        delete window;
        return;
    }
    // Snapped once and given to both the paint manager and the page handler, so that controls and
    // page use the same scale.
    int dpi = SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI());
    window->GetPaintManager().SetDPI(dpi);
    window->AttachHandler(dpi);
    window->WatchPage();
    window->CenterWindow();
    // The window deletes itself before ShowModal returns.
    window->ShowModal();
}

}  // namespace

void ShowAgreementWindow(HWND owner) {
    ShowPageWindow(new CWndAgreement, owner, L"用户许可协议");
}

void ShowPrivacyWindow(HWND owner) {
    ShowPageWindow(new CWndPrivacy, owner, L"隐私政策");
}

}  // namespace tarn
