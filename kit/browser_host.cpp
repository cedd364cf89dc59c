/*
 * Hosts a web browser control inside a parent window and forwards navigation, commands, size and
 * visibility to it. Create builds the control, ties it to a BrowserSite, subscribes to its events
 * and activates it in place. Until that has succeeded, Navigate, Refresh and ExecWB return
 * E_UNEXPECTED. An event handler can be set before or after Create, because the host remembers it
 * and passes it to the site. Destroy undoes everything, and Create also uses it to start afresh
 * and to clean up after a failure.
 */
#include "kit/browser_host.h"

#include "kit/browser_site.h"

namespace tarn::kit {
namespace {

class SystemFactory final : public BrowserFactory {
public:
    HRESULT Create(IOleObject** object) override {
        return ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(object));
    }
};

}  // namespace

BrowserFactory& SystemBrowserFactory() {
    static SystemFactory factory;
    return factory;
}

HRESULT BrowserHost::Create(HWND parent, const RECT& rect, BrowserFactory& factory) {
    Destroy();
    ComPtr<IOleObject> object;
    HRESULT result = factory.Create(object.put());
    if (FAILED(result)) return result;
    // A factory may report success and still deliver no object.
    if (!object) return E_NOINTERFACE;

    site_ = new BrowserSite(parent, rect);
    site_->SetHandler(handler_);
    object_ = std::move(object);
    auto clientSite = static_cast<IOleClientSite*>(site_);
    // The site comes first: the browser reads its host information from it
    // as soon as it has one.
    result = object_->SetClientSite(clientSite);
    if (SUCCEEDED(result)) {
        ComPtr<IConnectionPointContainer> points;
        // Events are optional: a failure here does not stop the activation. If Advise fails,
        // events_ is dropped so that Destroy does not unsubscribe with a cookie it never received.
        if (SUCCEEDED(object_->QueryInterface(IID_IConnectionPointContainer, points.put_void())) &&
            SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, events_.put())) &&
            FAILED(events_->Advise(static_cast<IDispatch*>(site_), &eventsCookie_)))
            events_.reset();
        RECT position = rect;
        result =
            object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, parent, &position);
    }
    if (FAILED(result)) {
        Destroy();
        return result;
    }
    // These two results are not checked; the methods that use the pointers test them for null
    // instead.
    object_->QueryInterface(IID_IOleInPlaceObject, inPlace_.put_void());
    object_->QueryInterface(IID_IWebBrowser2, browser_.put_void());
    return S_OK;
}

void BrowserHost::SetEventHandler(CWebBrowserEventHandler* handler) {
    handler_ = handler;
    if (site_) site_->SetHandler(handler);
}

void BrowserHost::SetRect(const RECT& rect) {
    if (site_) site_->SetRect(rect);
    if (inPlace_) inPlace_->SetObjectRects(&rect, &rect);
}

HRESULT BrowserHost::Navigate(std::wstring_view url) {
    if (!browser_) return E_UNEXPECTED;
    // The view need not end in a null character, so the length is passed along.
    UniqueBstr text(::SysAllocStringLen(url.data(), static_cast<UINT>(url.size())));
    if (!text) return E_OUTOFMEMORY;
    VARIANT none;
    ::VariantInit(&none);
    return browser_->Navigate(text.get(), &none, &none, &none, &none);
}

HRESULT BrowserHost::Refresh() {
    return browser_ ? browser_->Refresh() : E_UNEXPECTED;
}

HRESULT BrowserHost::ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) {
    return browser_ ? browser_->ExecWB(command, option, in, out) : E_UNEXPECTED;
}

HWND BrowserHost::Window() const {
    HWND window = nullptr;
    if (!inPlace_ || FAILED(inPlace_->GetWindow(&window))) return nullptr;
    return window;
}

void BrowserHost::SetVisible(bool visible) {
    // SW_SHOWNA shows the window without activating it, so the focus stays where it was.
    if (HWND window = Window()) ::ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

ComPtr<IHTMLDocument2> BrowserHost::Document() const {
    ComPtr<IHTMLDocument2> document;
    ComPtr<IDispatch> dispatch;
    if (browser_ && SUCCEEDED(browser_->get_Document(dispatch.put())) && dispatch)
        dispatch->QueryInterface(IID_IHTMLDocument2, document.put_void());
    return document;
}

// Each step tests its pointer first, so this may run after a partly failed Create or twice in a
// row. The site goes last, because the browser can still call into it while it deactivates and
// closes.
void BrowserHost::Destroy() {
    if (inPlace_) inPlace_->InPlaceDeactivate();
    inPlace_.reset();
    browser_.reset();
    if (object_) {
        object_->SetClientSite(nullptr);
        object_->Close(OLECLOSE_NOSAVE);
    }
    if (events_) events_->Unadvise(eventsCookie_);
    events_.reset();
    eventsCookie_ = 0;
    object_.reset();
    // The browser may still hold the site; it must reach no handler now.
    if (site_) {
        site_->Detach();
        // Gives up the reference held since Create made the site; the site lives on if the browser
        // keeps its own.
        site_->Release();
        site_ = nullptr;
    }
}

}  // namespace tarn::kit
