#include "ui/agreement_window.h"

#include <memory>
#include <string>

#include "kit/web_browser.h"
#include "kit/window_impl_base.h"
#include "text/language_bundle.h"
#include "ui/accessible_names.h"
#include "ui/box_messages.h"
#include "ui/custom_web_event_handler.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

constexpr DWORD kPageWindowStyle =
    WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// One web page in a window of its own; lives on the heap and deletes itself
// once its window is gone.
class CPageWindow : public kit::WindowImplBase {
public:
    CPageWindow(const wchar_t* layoutPattern, const wchar_t* browserName)
        : layoutPattern_(layoutPattern), browserName_(browserName) {}

    void AttachHandler(int dpi) {
        if (!browser_) return;
        handler_ = AttachPageHandler(*browser_, dpi);
    }

protected:
    const wchar_t* GetWindowClassName() const override { return L"wnd_user_argment"; }

    std::wstring GetSkinFile() override {
        std::wstring name = layoutPattern_;
        name.replace(name.find(L"%s"), 2, LanguageName());
        return name;
    }

    void InitWindow() override {
        GiveAccessibleNames(m_pm);
        if (kit::CControlUI* control = m_pm.FindControl(browserName_)) {
            browser_ = static_cast<kit::CWebBrowserUI*>(control->GetInterface(L"WebBrowser"));
        }
    }

    void Notify(kit::TNotifyUI& notification) override {
        if (_wcsicmp(notification.sType.c_str(), L"click") != 0 || !notification.pSender) return;
        const wchar_t* name = notification.pSender->GetName().c_str();
        if (_wcsicmp(name, L"btn_close") == 0 || _wcsicmp(name, L"btn_closewin") == 0) Close();
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (IsSwallowedBoxMessage(message)) return 0;
        if (message == WM_DPICHANGED) {
            RescaleForDpiChange(m_pm, GetHWND(), wParam, lParam);
            return 0;
        }
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    }

    void OnFinalMessage(HWND) override {
        // The browser may still call its handler while the control tree goes.
        if (browser_) browser_->SetWebBrowserEventHandler(nullptr);
        delete this;
    }

private:
    const wchar_t* layoutPattern_;
    const wchar_t* browserName_;
    kit::CWebBrowserUI* browser_ = nullptr;
    std::unique_ptr<CCustomWebEventHandler> handler_;
};

class CWndAgreement : public CPageWindow {
public:
    CWndAgreement() : CPageWindow(L"wnd_agreement_%s.xml", L"agreement_browser") {}
};

class CWndPrivacy : public CPageWindow {
public:
    CWndPrivacy() : CPageWindow(L"wnd_privacy_%s.xml", L"privacy_browser") {}
};

void ShowPageWindow(CPageWindow* window, HWND owner, const wchar_t* title) {
    if (!window->Create(owner, title, kPageWindowStyle, 0)) {
        delete window;
        return;
    }
    int dpi = SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI());
    window->GetPaintManager().SetDPI(dpi);
    window->AttachHandler(dpi);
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
