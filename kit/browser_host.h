// Hosts the system web browser control in a parent window at a rectangle.
#pragma once

#include <windows.h>

#include <docobj.h>
#include <exdisp.h>
#include <mshtml.h>
#include <ole2.h>

#include <string_view>

#include "kit/web_browser_event_handler.h"
#include "system/handles.h"

namespace tarn::kit {

class BrowserSite;

// Makes the browser object the host embeds, so tests can embed a fake.
class BrowserFactory {
public:
    virtual ~BrowserFactory() = default;
    virtual HRESULT Create(IOleObject** object) = 0;
};

// CLSID_WebBrowser through COM: mshtml and ieframe are never imported.
BrowserFactory& SystemBrowserFactory();

// One embedded browser. The calling thread must have OLE initialised
// (OleInitialize) for as long as the host lives; every call is made on it.
class BrowserHost {
public:
    BrowserHost() = default;
    ~BrowserHost() { Destroy(); }
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // Embeds a new browser in parent at rect (parent client coordinates) and
    // activates it in place; on failure nothing stays embedded.
    [[nodiscard]] HRESULT Create(HWND parent, const RECT& rect,
                                 BrowserFactory& factory = SystemBrowserFactory());

    // Not owned: it must outlive the host or be replaced first. Null gives
    // the neutral answers.
    void SetEventHandler(CWebBrowserEventHandler* handler);

    void SetRect(const RECT& rect);
    HRESULT Navigate(std::wstring_view url);
    HRESULT Refresh();
    HRESULT ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out);
    void SetVisible(bool visible);

    // Null before Create, after Destroy, or when the object is no browser.
    IWebBrowser2* Browser() const { return browser_.get(); }
    // The document shown now; null while none is loaded.
    ComPtr<IHTMLDocument2> Document() const;
    // The browser's own window inside the parent; null when it has none.
    HWND Window() const;
    bool created() const { return static_cast<bool>(object_); }

    // Deactivates and closes the browser and lets go of it; safe to repeat.
    void Destroy();

private:
    BrowserSite* site_ = nullptr;  // one reference, the host's
    CWebBrowserEventHandler* handler_ = nullptr;
    ComPtr<IOleObject> object_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<IWebBrowser2> browser_;
    ComPtr<IConnectionPoint> events_;
    DWORD eventsCookie_ = 0;
};

}  // namespace tarn::kit
