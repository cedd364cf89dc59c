// What a hosted web browser asks of its window, answered by the window's code.
#pragma once

#include <windows.h>

#include <docobj.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <urlmon.h>

#include <string_view>

namespace tarn::kit {

// Every answer defaults to what the browser would do without a host that
// cares: a window overrides only the requests it wants to change. Calls arrive
// on the window thread, from inside the browser's own calls.
class CWebBrowserEventHandler {
public:
    virtual ~CWebBrowserEventHandler() = default;

    // A document (the page or one of its frames) has finished loading; the
    // browser is the one that loaded it, null when it is no web browser.
    virtual void DocumentComplete(IWebBrowser2* /*browser*/, std::wstring_view /*url*/) {}

    virtual void NavigateComplete2(IWebBrowser2* /*browser*/, std::wstring_view /*url*/) {}

    // The page or one of its frames could not be loaded (no network, a proxy
    // that refuses it, an HTTP error); status is the browser's code.
    virtual void NavigateError(IWebBrowser2* /*browser*/, std::wstring_view /*url*/,
                               LONG /*status*/) {}

    // Setting cancel stops the navigation before it starts.
    virtual void BeforeNavigate2(IWebBrowser2* /*browser*/, std::wstring_view /*url*/,
                                 bool& /*cancel*/) {}

    // The page asks for a new window; setting cancel keeps it from opening.
    virtual void NewWindow3(std::wstring_view /*url*/, DWORD /*flags*/, bool& /*cancel*/) {}

    // S_OK: the host took care of the menu (none is shown); S_FALSE: the
    // browser shows its own.
    virtual HRESULT ShowContextMenu(DWORD /*id*/, POINT /*where*/, IUnknown* /*target*/,
                                    IDispatch* /*reserved*/) {
        return S_FALSE;
    }

    // The browser's own values arrive in info; a handler changes what it wants.
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* /*info*/) { return S_OK; }

    // S_FALSE lets the browser show its menus and toolbars itself.
    virtual HRESULT ShowUI(DWORD /*id*/, IOleInPlaceActiveObject* /*active*/,
                           IOleCommandTarget* /*target*/, IOleInPlaceFrame* /*frame*/,
                           IOleInPlaceUIWindow* /*document*/) {
        return S_FALSE;
    }

    // S_FALSE: the browser handles the key itself.
    virtual HRESULT TranslateAccelerator(const MSG* /*message*/, const GUID* /*group*/,
                                         DWORD /*command*/) {
        return S_FALSE;
    }

    // The object scripts reach as window.external; none by default.
    virtual HRESULT GetExternal(IDispatch** external) {
        *external = nullptr;
        return E_NOTIMPL;
    }

    // A download the page starts. A failure leaves it to the browser's own
    // download handling; S_OK reports it done, whatever the handler did.
    virtual HRESULT Download(IMoniker* /*source*/, IBindCtx* /*context*/, DWORD /*verb*/,
                             LONG /*bindFlags*/, BINDINFO* /*bindInfo*/, const wchar_t* /*headers*/,
                             const wchar_t* /*redirect*/, UINT /*codePage*/) {
        return E_NOTIMPL;
    }
};

}  // namespace tarn::kit
