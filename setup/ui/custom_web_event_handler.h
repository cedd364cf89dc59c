// The agreement and privacy windows' answers to their web page: zoomed to the
// window's scale, without scroll bars, border, context menu or downloads.
#pragma once

#include "kit/web_browser_event_handler.h"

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
    explicit CCustomWebEventHandler(int dpi) : dpi_(dpi) {}

    // Zooms and styles every finished document; the first one is also
    // refreshed once, so that the page lays itself out again at the zoom.
    void DocumentComplete(IWebBrowser2* browser, std::wstring_view url) override;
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
    bool refreshOnce_ = true;
};

}  // namespace tarn
