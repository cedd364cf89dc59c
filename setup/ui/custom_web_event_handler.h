// The agreement and privacy windows' answers to their web page: zoomed to the
// window's scale, without scroll bars, border, context menu or downloads, and
// kept on the site of the page it was opened on, in a window of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "kit/web_browser.h"
#include "kit/web_browser_event_handler.h"
#include "ui/page_fallback.h"

namespace tarn {

// The page zoom in per cent for a snapped DPI: dpi * 100 / 96 truncated, and
// 50 more above 96 DPI (100 at 96, 200 at 144, 250 at 192).
int PageZoomPercent(int dpi);

// DOCHOSTUIFLAG_DIALOG | DISABLE_HELP_MENU | NO3DBORDER | THEME | NO3DOUTERBORDER.
inline constexpr DWORD kPageHostFlags = 0x240007;
// The DOCHOSTUIINFO size the browser is told: its first five fields only.
inline constexpr ULONG kPageHostInfoSize = 20;

class CCustomWebEventHandler : public kit::CWebBrowserEventHandler {
public:
    // home: the address the page window opens, whose site it keeps to.
    CCustomWebEventHandler(int dpi, std::wstring home) : dpi_(dpi), home_(std::move(home)) {}

    // Told whether documents arrive with something to show and of failed
    // loads, so that the window can fall back to the carried text.
    void SetPageEvents(std::function<void(PageEvent)> onEvent) { onEvent_ = std::move(onEvent); }

    // Zooms and styles every finished document; the first one is also
    // refreshed once, so that the page lays itself out again at the zoom.
    void DocumentComplete(IWebBrowser2* browser, std::wstring_view url) override;
    void NavigateError(IWebBrowser2* browser, std::wstring_view url, LONG status) override;
    // Cancels what MayNavigate refuses, whether a link, a script, a redirect
    // or a frame asked for it.
    void BeforeNavigate2(IWebBrowser2* browser, std::wstring_view url, bool& cancel) override;
    // Cancels every new window: window.open and target=_blank included.
    void NewWindow3(std::wstring_view url, DWORD flags, bool& cancel) override;
    HRESULT ShowContextMenu(DWORD id, POINT where, IUnknown* target, IDispatch* reserved) override;
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                   IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) override;
    HRESULT Download(IMoniker* source, IBindCtx* context, DWORD verb, LONG bindFlags,
                     BINDINFO* bindInfo, const wchar_t* headers, const wchar_t* redirect,
                     UINT codePage) override;

    bool refreshPending() const { return refreshOnce_; }

private:
    int dpi_;
    std::wstring home_;
    bool refreshOnce_ = true;
    std::function<void(PageEvent)> onEvent_;
};

// A handler for the page's browser control, made from the control's own
// start page, and attached to it; the caller keeps it while the control may
// call it.
std::unique_ptr<CCustomWebEventHandler> AttachPageHandler(kit::CWebBrowserUI& browser, int dpi);

}  // namespace tarn
