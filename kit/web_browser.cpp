/*
 * Places a browser window over the control's rectangle and keeps it in step with the layout. The
 * control registers with its paint manager as a native child; the first SyncNativeWindow that
 * finds a paint window and is told to show creates the host, and later calls move it and show or
 * hide it. Until then the event handler and home page are only stored, and Navigate2 does nothing.
 */
#include "kit/web_browser.h"

#include <cwchar>

#include "kit/attribute_parse.h"
#include "kit/browser_host.h"

namespace tarn::kit {

CWebBrowserUI::CWebBrowserUI() = default;

CWebBrowserUI::~CWebBrowserUI() {
    if (manager_) manager_->RemoveNativeChild(this);
    host_.reset();
}

CControlUI* CWebBrowserUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"WebBrowser") == 0) return this;
    return CControlUI::GetInterface(name);
}

void CWebBrowserUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"homepage") == 0) {
        homePage_ = value;
    } else if (std::wcscmp(name, L"autonavi") == 0) {
        autoNavigate_ = ParseBool(value).value_or(false);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CWebBrowserUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    if (manager_ && manager_ != manager) manager_->RemoveNativeChild(this);
    // Decided from the manager held before the base call, so that setting the same one again does
    // not register the control twice.
    bool added = manager && manager != manager_;
    CControlUI::SetManager(manager, parent);
    if (added) manager->AddNativeChild(this);
}

void CWebBrowserUI::SetWebBrowserEventHandler(CWebBrowserEventHandler* handler) {
    handler_ = handler;
    if (host_) host_->SetEventHandler(handler);
}

void CWebBrowserUI::Navigate2(const std::wstring& url) {
    if (host_ && host_->created()) (void)host_->Navigate(url);
}

IWebBrowser2* CWebBrowserUI::GetWebBrowser2() const {
    return host_ ? host_->Browser() : nullptr;
}

HWND CWebBrowserUI::NativeWindow() const {
    return host_ ? host_->Window() : nullptr;
}

void CWebBrowserUI::SyncNativeWindow(bool shown) {
    HWND parent = manager_ ? manager_->GetPaintWindow() : nullptr;
    if (!parent) return;
    // Embedding is tried once, when the control first shows; a failure leaves
    // an empty box.
    if (!tried_ && shown) {
        tried_ = true;
        auto host = std::make_unique<BrowserHost>();
        // Set before Create and the first navigation, so that the handler is in place for their
        // events.
        host->SetEventHandler(handler_);
        // On failure the local host is destroyed and host_ stays null.
        if (SUCCEEDED(host->Create(parent, rect_))) {
            host_ = std::move(host);
            if (autoNavigate_ && !homePage_.empty()) (void)host_->Navigate(homePage_);
        }
    }
    if (!host_) return;
    host_->SetRect(rect_);
    host_->SetVisible(shown);
}

}  // namespace tarn::kit
