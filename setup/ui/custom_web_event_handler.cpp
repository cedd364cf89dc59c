/*
 * Answers the embedded browser's events for one page window. A finished document is zoomed, then
 * styled, then reported through onEvent_, and only after that refreshed once. Navigation is
 * checked against home_, and the host callbacks answer with fixed codes.
 */
#include "ui/custom_web_event_handler.h"

#include "system/handles.h"
#include "ui/page_address.h"
#include "ui/page_body_style.h"

namespace tarn {

int PageZoomPercent(int dpi) {
    // Multiplying first keeps the fraction: 120 DPI gives 12000 / 96 = 125, plus 50, so 175.
    return dpi * 100 / 96 + (dpi > 96 ? 50 : 0);
}

void CCustomWebEventHandler::DocumentComplete(IWebBrowser2* browser, std::wstring_view) {
    if (!browser) return;
    VARIANT zoom;
    VariantInit(&zoom);
    V_VT(&zoom) = VT_I4;
    V_I4(&zoom) = PageZoomPercent(dpi_);
    browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &zoom, nullptr);

    ComPtr<IDispatch> document;
    bool shown = SUCCEEDED(browser->get_Document(document.put())) && document &&
                 StylePageBody(document.get());
    if (onEvent_) onEvent_(shown ? PageEvent::kDocument : PageEvent::kEmptyDocument);
    if (refreshOnce_) {
        // Cleared before the refresh, so that the document the reload brings does not start
        // another one.
        refreshOnce_ = false;
        browser->Refresh();
    }
}

void CCustomWebEventHandler::NavigateError(IWebBrowser2*, std::wstring_view, LONG) {
    if (onEvent_) onEvent_(PageEvent::kNavigateError);
}

void CCustomWebEventHandler::BeforeNavigate2(IWebBrowser2*, std::wstring_view url, bool& cancel) {
    if (!MayNavigate(home_, url)) cancel = true;
}

void CCustomWebEventHandler::NewWindow3(std::wstring_view, DWORD, bool& cancel) {
    cancel = true;
}

HRESULT CCustomWebEventHandler::ShowContextMenu(DWORD, POINT, IUnknown*, IDispatch*) {
    // S_OK means the host has dealt with the menu, so the browser shows none.
    return S_OK;
}

HRESULT CCustomWebEventHandler::GetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    info->cbSize = kPageHostInfoSize;
    info->dwFlags |= kPageHostFlags;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CCustomWebEventHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                       IOleInPlaceFrame*, IOleInPlaceUIWindow*) {
    return S_FALSE;
}

HRESULT CCustomWebEventHandler::Download(IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*,
                                         const wchar_t*, const wchar_t*, UINT) {
    // S_OK claims the download as handled although nothing is fetched.
    return S_OK;
}

std::unique_ptr<CCustomWebEventHandler> AttachPageHandler(kit::CWebBrowserUI& browser, int dpi) {
    auto handler = std::make_unique<CCustomWebEventHandler>(dpi, browser.GetHomePage());
    // The control gets a plain pointer; ownership stays with the returned unique_ptr.
    browser.SetWebBrowserEventHandler(handler.get());
    return handler;
}

}  // namespace tarn
