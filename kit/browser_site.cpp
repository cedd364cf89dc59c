/*
 * Stands between an embedded web browser and one event handler: the browser calls in through COM
 * interfaces, and the answers come from fixed replies or from the handler. QueryInterface hands
 * out the interfaces of this single object, which share one reference count, one parent window and
 * one rectangle. Activation reads the window and rectangle through GetWindow and GetWindowContext,
 * while browser events arrive at Invoke, which unpacks their arguments and writes cancel flags
 * back. Calls meant for the handler go through handler(), which falls back to a neutral object
 * when none is set, so they need no null check.
 */
#include "kit/browser_site.h"

#include <exdispid.h>

#include "kit/browser_events.h"
#include "system/handles.h"

namespace tarn::kit {
namespace {

// Answers every request as a browser without a caring host would see it.
CWebBrowserEventHandler& NeutralHandler() {
    // Built on first use and shared by every site that has no handler, so nothing belonging to one
    // browser may be kept in it.
    static CWebBrowserEventHandler neutral;
    return neutral;
}

// The browser that raised an event; null when the object is none.
ComPtr<IWebBrowser2> AsBrowser(IDispatch* object) {
    // The smart pointer owns the reference that QueryInterface adds, so in Invoke the browser
    // object stays referenced until its case block ends, even if the handler lets go of it
    // meanwhile.
    ComPtr<IWebBrowser2> browser;
    if (object) object->QueryInterface(IID_IWebBrowser2, browser.put_void());
    return browser;
}

}  // namespace

// Stores the window and rectangle that activation will ask for; no COM call is made here, and the
// reference count already stands at 1 from its initialiser.
BrowserSite::BrowserSite(HWND parent, const RECT& rect) : parent_(parent), rect_(rect) {}

void BrowserSite::SetHandler(CWebBrowserEventHandler* handler) {
    handler_ = handler;
}

// Drops only the handler. The object itself lives on until the last reference is released, and the
// browser may still hold some.
void BrowserSite::Detach() {
    handler_ = nullptr;
}

// Looked up anew for each call, so a handler set or removed between two events takes effect with
// the next one.
CWebBrowserEventHandler& BrowserSite::handler() {
    return handler_ ? *handler_ : NeutralHandler();
}

// Each base interface has its own pointer inside the object, so every cast must name the interface
// asked for; a plain cast to IUnknown would be ambiguous. COM also requires IUnknown to give the
// same pointer each time, hence the fixed choice of IOleClientSite. The browser's event interface
// adds no methods to IDispatch, so that pointer serves both. An interface newly added to the class
// needs a branch here too, or the browser cannot find it.
STDMETHODIMP BrowserSite::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IDocHostUIHandler)
        *out = static_cast<IDocHostUIHandler*>(this);
    else if (iid == IID_IServiceProvider)
        *out = static_cast<IServiceProvider*>(this);
    else if (iid == __uuidof(IDownloadManager))
        *out = static_cast<IDownloadManager*>(this);
    else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
        *out = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    // Reached only when a pointer was handed out: the caller owns this reference and must release
    // it. The E_NOINTERFACE path leaves the count alone and the result null.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) BrowserSite::AddRef() {
    return ::InterlockedIncrement(&references_);
}

STDMETHODIMP_(ULONG) BrowserSite::Release() {
    // The new count is kept in a local because the object, and references_ with it, is gone after
    // the delete. The destructor is private, so a site must be created with new and ends here.
    LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// IOleClientSite: the browser is embedded, never linked or saved.
STDMETHODIMP BrowserSite::SaveObject() {
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    // Output pointers are cleared even when the call fails, so a caller that ignores the result
    // does not read an uninitialised pointer. The other refusing methods with an output pointer do
    // the same.
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP BrowserSite::ShowObject() {
    return S_OK;
}
STDMETHODIMP BrowserSite::OnShowWindow(BOOL) {
    return S_OK;
}
STDMETHODIMP BrowserSite::RequestNewObjectLayout() {
    return E_NOTIMPL;
}

// One body implements this method for both the in-place site and the frame, so the browser gets
// the same parent window whichever of the two it asks.
STDMETHODIMP BrowserSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = parent_;
    return S_OK;
}

STDMETHODIMP BrowserSite::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

// IOleInPlaceSite: the browser lives at the host's rectangle in the parent.
STDMETHODIMP BrowserSite::CanInPlaceActivate() {
    // S_OK gives permission to activate; S_FALSE would keep the browser from going in place.
    return S_OK;
}
STDMETHODIMP BrowserSite::OnInPlaceActivate() {
    return S_OK;
}
STDMETHODIMP BrowserSite::OnUIActivate() {
    return S_OK;
}

// Called while the browser activates in place, to learn its frame and where to put itself. The
// rectangle must therefore be right before activation starts. Position and clip are equal, so the
// whole browser area is visible.
STDMETHODIMP BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           RECT* position, RECT* clip,
                                           OLEINPLACEFRAMEINFO* frameInfo) {
    if (!frame || !document || !position || !clip) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer goes out as a new reference to this same object, which the browser
    // releases when it is done with the frame.
    AddRef();
    // The frame doubles as the document window: there is no separate one.
    *document = nullptr;
    *position = rect_;
    *clip = rect_;
    // The frame holds no accelerator table, so the handle is null and the entry count zero to
    // match.
    if (frameInfo) {
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = parent_;
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP BrowserSite::Scroll(SIZE) {
    return E_NOTIMPL;
}
STDMETHODIMP BrowserSite::OnUIDeactivate(BOOL) {
    return S_OK;
}
STDMETHODIMP BrowserSite::OnInPlaceDeactivate() {
    return S_OK;
}
STDMETHODIMP BrowserSite::DiscardUndoState() {
    return E_NOTIMPL;
}
STDMETHODIMP BrowserSite::DeactivateAndUndo() {
    return E_NOTIMPL;
}

// The host decides the browser's rectangle; the browser's wishes are noted
// only so that the next window context agrees with them.
STDMETHODIMP BrowserSite::OnPosRectChange(const RECT* position) {
    if (position) rect_ = *position;
    return S_OK;
}

// IOleInPlaceFrame: the skinned window has no menus, toolbars or status bar.
STDMETHODIMP BrowserSite::GetBorder(RECT*) {
    return INPLACE_E_NOTOOLSPACE;
}
STDMETHODIMP BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS) {
    return INPLACE_E_NOTOOLSPACE;
}
STDMETHODIMP BrowserSite::SetBorderSpace(LPCBORDERWIDTHS) {
    return S_OK;
}
STDMETHODIMP BrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) {
    return S_OK;
}
STDMETHODIMP BrowserSite::InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) {
    return E_NOTIMPL;
}
STDMETHODIMP BrowserSite::SetMenu(HMENU, HOLEMENU, HWND) {
    return S_OK;
}
STDMETHODIMP BrowserSite::RemoveMenus(HMENU) {
    return E_NOTIMPL;
}
STDMETHODIMP BrowserSite::SetStatusText(LPCOLESTR) {
    return S_OK;
}
STDMETHODIMP BrowserSite::EnableModeless(BOOL) {
    return S_OK;
}
STDMETHODIMP BrowserSite::TranslateAccelerator(MSG*, WORD) {
    // S_FALSE reports the key as not used by the frame. This overload belongs to the frame; the
    // one with a command group belongs to the UI handler and does ask the event handler.
    return S_FALSE;
}

// IDocHostUIHandler: the handler's answers, as they are.
STDMETHODIMP BrowserSite::ShowContextMenu(DWORD id, POINT* where, IUnknown* target,
                                          IDispatch* reserved) {
    // The handler takes a point rather than a pointer, so a null position becomes (0, 0). Its
    // result goes back unchanged and matters: S_OK tells the browser that the host dealt with the
    // menu, S_FALSE lets it show its own.
    return handler().ShowContextMenu(id, where ? *where : POINT{}, target, reserved);
}

STDMETHODIMP BrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    return handler().GetHostInfo(info);
}

STDMETHODIMP BrowserSite::ShowUI(DWORD id, IOleInPlaceActiveObject* active,
                                 IOleCommandTarget* target, IOleInPlaceFrame* frame,
                                 IOleInPlaceUIWindow* document) {
    return handler().ShowUI(id, active, target, frame, document);
}

STDMETHODIMP BrowserSite::HideUI() {
    return S_OK;
}
STDMETHODIMP BrowserSite::UpdateUI() {
    return S_OK;
}
STDMETHODIMP BrowserSite::OnDocWindowActivate(BOOL) {
    return S_OK;
}
STDMETHODIMP BrowserSite::OnFrameWindowActivate(BOOL) {
    return S_OK;
}
STDMETHODIMP BrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return S_OK;
}

STDMETHODIMP BrowserSite::TranslateAccelerator(LPMSG message, const GUID* group, DWORD command) {
    return handler().TranslateAccelerator(message, group, command);
}

STDMETHODIMP BrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key) *key = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
    if (replacement) *replacement = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetExternal(IDispatch** external) {
    if (!external) return E_POINTER;
    return handler().GetExternal(external);
}

STDMETHODIMP BrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
    if (translated) *translated = nullptr;
    // S_FALSE together with the null output means the address was not changed, so the browser goes
    // on with the one it has. FilterDataObject answers in the same way for clipboard and drag
    // data.
    return S_FALSE;
}

STDMETHODIMP BrowserSite::FilterDataObject(IDataObject*, IDataObject** replacement) {
    if (replacement) *replacement = nullptr;
    return S_FALSE;
}

// IServiceProvider: only the download manager is ours to hand out.
STDMETHODIMP BrowserSite::QueryService(REFGUID service, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // SID_SDownloadManager is the interface's own identifier.
    if (service != __uuidof(IDownloadManager)) return E_NOINTERFACE;
    // The service is this object itself, so the interface lookup and the added reference are left
    // to QueryInterface.
    return QueryInterface(iid, out);
}

STDMETHODIMP BrowserSite::Download(IMoniker* source, IBindCtx* context, DWORD verb, LONG bindFlags,
                                   BINDINFO* bindInfo, LPCOLESTR headers, LPCOLESTR redirect,
                                   UINT codePage) {
    return handler().Download(source, context, verb, bindFlags, bindInfo, headers, redirect,
                              codePage);
}

// IDispatch: the browser calls only Invoke, with dispatch ids it defines.
STDMETHODIMP BrowserSite::GetTypeInfoCount(UINT* count) {
    // Zero says that no type information is offered, in line with GetTypeInfo failing.
    if (count) *count = 0;
    return S_OK;
}

STDMETHODIMP BrowserSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

// Argument numbers below follow the documented parameter order of each event, counted from 0: for
// BeforeNavigate2, 0 is the browser, 1 the address and 6 the cancel flag.
STDMETHODIMP BrowserSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                 EXCEPINFO*, UINT*) {
    if (!params) return E_INVALIDARG;
    // A handler may release the host from inside an event: stay alive until
    // the call has returned.
    AddRef();
    switch (id) {
        case DISPID_DOCUMENTCOMPLETE: {
            ComPtr<IWebBrowser2> browser = AsBrowser(VariantDispatch(EventArgument(*params, 0)));
            handler().DocumentComplete(browser.get(), VariantText(EventArgument(*params, 1)));
            break;
        }
        case DISPID_NAVIGATECOMPLETE2: {
            ComPtr<IWebBrowser2> browser = AsBrowser(VariantDispatch(EventArgument(*params, 0)));
            handler().NavigateComplete2(browser.get(), VariantText(EventArgument(*params, 1)));
            break;
        }
        case DISPID_BEFORENAVIGATE2: {
            ComPtr<IWebBrowser2> browser = AsBrowser(VariantDispatch(EventArgument(*params, 0)));
            const VARIANT* cancelArgument = EventArgument(*params, 6);
            // The flag starts with the value the browser passed in, goes through the handler and
            // is written back afterwards. The argument belongs to the browser's call, so it can
            // still be written after the handler has let go of the host.
            bool cancel = VariantBool(cancelArgument);
            handler().BeforeNavigate2(browser.get(), VariantText(EventArgument(*params, 1)),
                                      cancel);
            SetVariantBool(cancelArgument, cancel);
            break;
        }
        case DISPID_NAVIGATEERROR: {
            ComPtr<IWebBrowser2> browser = AsBrowser(VariantDispatch(EventArgument(*params, 0)));
            // The status code comes as a variant by reference.
            const VARIANT* status = EventArgument(*params, 3);
            // Unwraps one level, so that the number is read from the inner variant. The code may
            // be an HTTP status such as 404 or a negative HRESULT, which is why it is passed on
            // signed.
            if (status && V_VT(status) == (VT_VARIANT | VT_BYREF)) status = V_VARIANTREF(status);
            handler().NavigateError(browser.get(), VariantText(EventArgument(*params, 1)),
                                    static_cast<LONG>(VariantFlags(status)));
            break;
        }
        case DISPID_NEWWINDOW3: {
            // NewWindow3 orders its arguments differently: cancel is 1, the flags are 2 and the
            // address to open is 4, after the address of the opening page at 3.
            const VARIANT* cancelArgument = EventArgument(*params, 1);
            bool cancel = VariantBool(cancelArgument);
            handler().NewWindow3(VariantText(EventArgument(*params, 4)),
                                 VariantFlags(EventArgument(*params, 2)), cancel);
            SetVariantBool(cancelArgument, cancel);
            break;
        }
        default:
            break;
    }
    // Balances the AddRef above and may delete the object, so no member may be used after it. A
    // case must leave through break, since a return inside the switch would skip this and leak the
    // site.
    Release();
    return S_OK;
}

}  // namespace tarn::kit
