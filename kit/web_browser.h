// Hosts the system web browser control over the control's rectangle.
#pragma once

#include <memory>

#include "kit/control.h"
#include "kit/paint_manager.h"
#include "kit/web_browser_event_handler.h"

namespace tarn::kit {

class BrowserHost;

class CWebBrowserUI : public CControlUI, public INativeChild {
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;

    const wchar_t* GetClass() const override { return L"WebBrowserUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    bool IsInteractive() const override { return true; }
    bool TakesKeyboardFocus() const override { return false; }

    // Not owned: it must outlive the control or be replaced first.
    void SetWebBrowserEventHandler(CWebBrowserEventHandler* handler);
    void Navigate2(const std::wstring& url);
    void SetHomePage(const std::wstring& url) { homePage_ = url; }
    const std::wstring& GetHomePage() const { return homePage_; }
    void SetAutoNavigation(bool autoNavigate) { autoNavigate_ = autoNavigate; }
    // The embedded browser; null until the window exists or when embedding failed.
    IWebBrowser2* GetWebBrowser2() const;

    void SyncNativeWindow(bool shown) override;
    HWND NativeWindow() const override;

private:
    std::unique_ptr<BrowserHost> host_;
    CWebBrowserEventHandler* handler_ = nullptr;
    std::wstring homePage_;
    bool autoNavigate_ = false;
    bool tried_ = false;
};

}  // namespace tarn::kit
