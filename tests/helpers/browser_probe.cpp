// Embeds the system web browser in a real window and reports, one line per
// step, what the host could do with it: what a window of the installer does
// with its licence and privacy pages.
// Usage: browser_probe URL
#include <windows.h>

#include <cstdio>
#include <string>

#include "kit/browser_host.h"
#include "system/handles.h"

namespace {

using tarn::kit::BrowserHost;

// Counts the callbacks the host forwards, so that wmain can print them once the calls that cause
// them have returned.
class ProbeHandler : public tarn::kit::CWebBrowserEventHandler {
public:
    int documents = 0;
    int navigations = 0;
    int hostInfoRequests = 0;
    std::wstring url;
    bool browserGiven = false;

    // The address is copied into a string because a view need not outlive the call. browserGiven
    // reflects the latest event.
    void DocumentComplete(IWebBrowser2* browser, std::wstring_view address) override {
        ++documents;
        url = address;
        browserGiven = browser != nullptr;
    }
    void NavigateComplete2(IWebBrowser2*, std::wstring_view) override { ++navigations; }
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
        ++hostInfoRequests;
        info->cbSize = 20;
        // The flags are or-ed in, so bits already set in the structure stay set.
        info->dwFlags |= 0x240007;
        return S_OK;
    }
};

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return ::DefWindowProcW(window, message, w, l);
}

// Runs the message loop until the first DocumentComplete or until the time is up. A timeout
// returns nothing special: the caller sees it as a document count of 0.
void Pump(DWORD milliseconds, const ProbeHandler& handler) {
    DWORD start = ::GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
    // gives 0x200, 512 ms.
    while (::GetTickCount() - start < milliseconds && handler.documents == 0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    // Declared before the host, so OLE is left only after the browser objects are gone.
    tarn::OleScope ole;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ProbeWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TarnBrowserProbe";
    ::RegisterClassW(&windowClass);
    // WS_VISIBLE matters for the "shown" step: IsWindowVisible is true only if the parent windows
    // are visible too.
    HWND window = ::CreateWindowExW(0, L"TarnBrowserProbe", L"browser probe",
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 800,
                                    480, nullptr, nullptr, windowClass.hInstance, nullptr);
    std::printf("window=%d\n", window != nullptr);
    if (!window) return 1;

    // Lives outside the host's block because the host keeps a pointer to it and must go first.
    ProbeHandler handler;
    {
        BrowserHost host;
        // Set before Create so that requests made while the browser is being created are counted
        // as well.
        host.SetEventHandler(&handler);
        HRESULT created = host.Create(window, {10, 20, 790, 460});
        std::printf("create=0x%08lx\n", static_cast<unsigned long>(created));
        std::printf("browser=%d\n", host.Browser() != nullptr);
        // Read before any navigation, so it covers creation alone.
        std::printf("host-info-requests=%d\n", handler.hostInfoRequests);
        HWND embedded = host.Window();
        std::printf("embedded-window=%d\n", embedded != nullptr);
        if (embedded) {
            RECT rect = {};
            ::GetWindowRect(embedded, &rect);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            // GetWindowRect gives screen coordinates, mapped above to the client area of the
            // window, the same terms as the rectangle given to Create.
            std::printf("embedded-parent=%d\n", ::GetParent(embedded) == window);
            std::printf("embedded-rect=%ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right,
                        rect.bottom);
            // Both the origin and the size differ from the first rectangle, so the next line shows
            // a move and a resize.
            host.SetRect({0, 0, 400, 300});
            ::GetWindowRect(embedded, &rect);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            std::printf("moved-rect=%ld,%ld,%ld,%ld\n", rect.left, rect.top, rect.right,
                        rect.bottom);
            host.SetVisible(false);
            std::printf("hidden=%d\n", !::IsWindowVisible(embedded));
            host.SetVisible(true);
            std::printf("shown=%d\n", ::IsWindowVisible(embedded) != 0);
        }
        HRESULT navigated = host.Navigate(argv[1]);
        std::printf("navigate=0x%08lx\n", static_cast<unsigned long>(navigated));
        // Browser events arrive through this thread's messages, so the counts below mean nothing
        // without this wait of at most five seconds.
        Pump(5000, handler);
        std::printf("navigate-complete=%d\n", handler.navigations);
        std::printf("document-complete=%d\n", handler.documents);
        std::printf("document-browser=%d\n", handler.browserGiven);
        std::printf("document=%d\n", static_cast<bool>(host.Document()));
        VARIANT zoom;
        V_VT(&zoom) = VT_I4;
        // Optical zoom takes a percentage as a VT_I4: 200 asks for double size.
        V_I4(&zoom) = 200;
        HRESULT zoomed =
            host.ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &zoom, nullptr);
        std::printf("zoom=0x%08lx\n", static_cast<unsigned long>(zoomed));
        host.Destroy();
        std::printf("destroyed=%d\n", !host.created());
        // Uses the handle saved before Destroy. It also prints 1 when there was no embedded
        // window, so read it together with "embedded-window".
        std::printf("embedded-window-gone=%d\n", !embedded || !::IsWindow(embedded));
    }
    ::DestroyWindow(window);
    std::printf("done\n");
    std::fflush(stdout);
    // Failed steps still end with 0; a test has to judge them by the printed lines.
    return 0;
}
