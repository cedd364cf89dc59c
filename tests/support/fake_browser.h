// A stand-in for the system web browser object: records what its host asks
// of it and calls the host back the way the real browser does, so the host's
// routing can be tested where no real browser engine runs.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/browser_host.h"
#include "system/handles.h"

namespace tarn::testing_support {

// Lives on the test's stack: its counts only tell who still holds it.
class FakeEventPoint final : public IConnectionPoint {
public:
    // Both log into one vector: the reference is to the browser's calls, so Advise and Unadvise
    // appear in order among the browser's own entries. That vector must outlive this object.
    explicit FakeEventPoint(std::vector<std::string>& calls) : calls_(calls) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // The out pointer is already null here, as COM asks of a failed query. Only the two
        // interfaces this object really has are granted.
        if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    // Never deletes, since the object is not on the heap of its own accord. A balanced host brings
    // the count back to 0, which references() then shows.
    STDMETHODIMP_(ULONG) Release() override { return --references_; }

    STDMETHODIMP GetConnectionInterface(IID* iid) override {
        *iid = DIID_DWebBrowserEvents2;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override {
        return E_NOTIMPL;
    }
    // Logged before the sink is asked for its interface, so a refused sink still leaves an
    // "Advise" entry. On refusal the cookie is not written.
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
        calls_.push_back("Advise");
        // A dispinterface has the plain IDispatch vtable, so the pointer answered for the event
        // IID can be kept as IDispatch. The query also takes the reference that sink_ holds until
        // Unadvise.
        if (FAILED(sink->QueryInterface(DIID_DWebBrowserEvents2, sink_.put_void()))) return E_FAIL;
        *cookie = kCookie;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override {
        // A wrong cookie still succeeds and still drops the sink; only the text of the log entry
        // tells the two cases apart, so tests must compare that text.
        calls_.push_back(cookie == kCookie ? "Unadvise" : "Unadvise(wrong cookie)");
        sink_.reset();
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Null before a successful Advise and after Unadvise. The pointer is borrowed: no reference is
    // added for the caller.
    IDispatch* sink() const { return sink_.get(); }
    ULONG references() const { return references_; }

private:
    static constexpr DWORD kCookie = 0x5150;
    std::vector<std::string>& calls_;
    ComPtr<IDispatch> sink_;
    ULONG references_ = 0;
};

// Plays the control's side of embedding: the host sets a site, advises a sink, runs a verb and
// navigates. Each recorded call adds its name to calls, while the argument fields hold just the
// latest values. The object belongs to the test, not to its reference count, so it must outlive
// the host and whoever else still holds a pointer to it.
class FakeBrowser final : public IOleObject,
                          public IOleInPlaceObject,
                          public IConnectionPointContainer,
                          public IWebBrowser2 {
public:
    // What DoVerb answers; a failure makes the host's Create fail.
    HRESULT doVerbAnswer = S_OK;

    // The log of the host's calls, by name, in order.
    std::vector<std::string> calls;
    // Zero is also a real verb number, so a test that needs to know whether DoVerb ran should look
    // in calls rather than here.
    LONG verb = 0;
    HWND verbParent = nullptr;
    // Keeps its former value when DoVerb is given a null rectangle.
    RECT verbRect = {};
    // The position from the latest SetObjectRects; the clipping rectangle passed with it is not
    // kept.
    RECT objectRect = {};
    std::wstring navigatedTo;
    OLECMDID execCommand = OLECMDID_OPEN;
    // The integer argument of the latest ExecWB, or -1 when that call had none of type VT_I4. It
    // is 0 only until the first call or when 0 was really passed.
    LONG execValue = 0;
    // What get_Document hands out; none when null.
    IDispatch* document = nullptr;

    // The client site the host gave; null once it took it back.
    IOleClientSite* site() const { return site_.get(); }
    // Drops a reference of the fake's own to the host's site, taken when the
    // host first handed it over; the count left tells whether anyone else
    // (the host) still holds the site. Call once.
    ULONG ReleaseKeptSite() { return std::exchange(keptSite_, nullptr)->Release(); }
    // A call into the site after the host let go of it, as a late browser might.
    IOleClientSite* keptSite() const { return keptSite_; }

    FakeBrowser() = default;
    // A copy would release keptSite_ a second time, and its event point would go on logging into
    // the first object's calls.
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;
    // Gives back the extra site reference if the test did not already do so through
    // ReleaseKeptSite, which leaves keptSite_ null.
    ~FakeBrowser() {
        if (keptSite_) keptSite_->Release();
    }
    ULONG references() const { return references_; }
    const FakeEventPoint& eventPoint() const { return point_; }

    // Asks the current site for another of its interfaces, which is how a test plays the browser's
    // calls into the host. The result is empty when no site is set or the site refuses. Interface
    // must be the type that iid names, because the pointer passes through void** unchecked.
    template <typename Interface>
    ComPtr<Interface> SiteAs(REFIID iid) const {
        ComPtr<Interface> result;
        if (site_) site_->QueryInterface(iid, result.put_void());
        return result;
    }

    // Raises an event through the sink the host advised, with the arguments
    // stored last first as the browser stores them.
    HRESULT Fire(DISPID id, std::vector<VARIANT> inOrder) {
        // Without an advised sink there is nobody to call, so a test that fires too early or after
        // Unadvise gets a failure instead of a crash.
        if (!point_.sink()) return E_UNEXPECTED;
        // Arguments given as {a, b, c} are stored as {c, b, a}, so the sink finds c at rgvarg[0].
        // The VARIANTs are copied bit by bit: strings and objects inside them still belong to the
        // caller, who must clear them after the call.
        std::vector<VARIANT> stored(inOrder.rbegin(), inOrder.rend());
        // The fields are the arguments, no named arguments, the argument count and a named count
        // of 0.
        DISPPARAMS params = {stored.data(), nullptr, static_cast<UINT>(stored.size()), 0};
        // The result, exception and argument error pointers are all null, so a sink must cope
        // without them. Its HRESULT goes straight back to the test.
        return point_.sink()->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                     nullptr, nullptr, nullptr);
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // Each base has its own vtable pointer, so the cast must match the interface asked for.
        // IUnknown is reachable through all four bases; answering it through IOleObject each time
        // keeps one identity, which COM uses to compare objects.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *out = static_cast<IOleObject*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
            *out = static_cast<IOleInPlaceObject*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *out = static_cast<IConnectionPointContainer*>(this);
        else if (iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp ||
                 iid == IID_IWebBrowser2)
            *out = static_cast<IWebBrowser2*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // This one pair overrides the IUnknown methods of every base, so references taken through
    // different interfaces add up in a single count.
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override {
        calls.push_back(site ? "SetClientSite" : "SetClientSite(null)");
        // Only the first site is kept this way, and the reference outlasts SetClientSite(null).
        // That is what lets a test call a site the host has already taken back, or count its
        // remaining holders.
        if (site && !keptSite_) {
            site->AddRef();
            keptSite_ = site;
        }
        // The new reference is taken before the old one is dropped, so handing over the same site
        // again cannot destroy it in between.
        if (site) site->AddRef();
        site_.reset();
        // Writes the raw pointer into the holder; the AddRef above is the reference it will
        // release.
        if (site) *site_.put() = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Only logs, marking a close that would save. The site and the sink stay held until the host
    // calls SetClientSite(null) and Unadvise, so a teardown that forgets either shows in the
    // reference counts.
    STDMETHODIMP Close(DWORD option) override {
        calls.push_back(option == OLECLOSE_NOSAVE ? "Close" : "Close(saving)");
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    // Makes no calls into the site, unlike a real activation; a test makes those itself through
    // SiteAs. The arguments are recorded before the answer is given, so they can be checked for a
    // failing verb too.
    STDMETHODIMP DoVerb(LONG number, LPMSG, IOleClientSite*, LONG, HWND parent,
                        LPCRECT rect) override {
        calls.push_back("DoVerb");
        verb = number;
        verbParent = parent;
        if (rect) verbRect = *rect;
        return doVerbAnswer;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* id) override {
        *id = CLSID_WebBrowser;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject: no window exists where unit tests run.
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override {
        calls.push_back("InPlaceDeactivate");
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    // The position is read without a check and must not be null.
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override {
        calls.push_back("SetObjectRects");
        objectRect = *position;
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
        *point = nullptr;
        // The browser's event interface is the only one offered; for others the point stays null.
        if (iid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
        *point = &point_;
        // The caller owns this reference and must release it. The point has its own count, apart
        // from the browser's, so a leaked connection point can be told from a leaked browser.
        point_.AddRef();
        return S_OK;
    }

    // IDispatch of the browser: the host never calls it by name.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }

    // IWebBrowser2: what the host and its handlers use is recorded.
    STDMETHODIMP Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
        calls.push_back("Navigate");
        // Copies by the BSTR's stored length, so a null character inside the URL would not cut it
        // short.
        navigatedTo.assign(url, ::SysStringLen(url));
        return S_OK;
    }
    STDMETHODIMP Refresh() override {
        calls.push_back("Refresh");
        return S_OK;
    }
    STDMETHODIMP ExecWB(OLECMDID command, OLECMDEXECOPT, VARIANT* in, VARIANT*) override {
        calls.push_back("ExecWB");
        execCommand = command;
        // A VT_I4 argument of 150 is recorded as 150; a null pointer or a VARIANT of another type
        // gives -1.
        execValue = in && V_VT(in) == VT_I4 ? V_I4(in) : -1;
        return S_OK;
    }
    STDMETHODIMP get_Document(IDispatch** out) override {
        *out = document;
        // S_FALSE counts as success for SUCCEEDED, so a caller must also test the pointer before
        // using it.
        if (!document) return S_FALSE;
        // The reference handed to the caller. The document field itself holds none, so the test
        // keeps that object alive.
        document->AddRef();
        return S_OK;
    }
    // From here on the methods exist because the class could not be instantiated with pure
    // virtuals left. They log nothing and leave their out parameters unwritten, so a host that
    // starts using one needs it implemented here first.
    STDMETHODIMP GoBack() override { return E_NOTIMPL; }
    STDMETHODIMP GoForward() override { return E_NOTIMPL; }
    STDMETHODIMP GoHome() override { return E_NOTIMPL; }
    STDMETHODIMP GoSearch() override { return E_NOTIMPL; }
    STDMETHODIMP Refresh2(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    STDMETHODIMP get_Application(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Parent(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Container(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Type(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Width(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Width(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Height(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Busy(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP Quit() override { return E_NOTIMPL; }
    STDMETHODIMP ClientToWindow(int*, int*) override { return E_NOTIMPL; }
    STDMETHODIMP PutProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP GetProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Name(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_HWND(SHANDLE_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Path(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusText(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusText(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_ToolBar(int*) override { return E_NOTIMPL; }
    STDMETHODIMP put_ToolBar(int) override { return E_NOTIMPL; }
    STDMETHODIMP get_MenuBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MenuBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreen(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreen(VARIANT_BOOL) override { return E_NOTIMPL; }
    // Separate from Navigate: a host that switched to this call would get a failure, with calls
    // and navigatedTo unchanged.
    STDMETHODIMP Navigate2(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP QueryStatusWB(OLECMDID, OLECMDF*) override { return E_NOTIMPL; }
    STDMETHODIMP ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_ReadyState(READYSTATE*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Offline(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Offline(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Silent(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Silent(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_AddressBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_AddressBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Resizable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Resizable(VARIANT_BOOL) override { return E_NOTIMPL; }

private:
    // Starts at 0 rather than the usual 1, since the test's own hold is not counted; 0 therefore
    // means that nobody else holds the browser.
    ULONG references_ = 0;
    // A raw pointer with a reference of its own, separate from the one in site_.
    IOleClientSite* keptSite_ = nullptr;
    ComPtr<IOleClientSite> site_;
    // Must stay declared after calls: members are built in order and destroyed in reverse, so the
    // log exists for the whole life of the point.
    FakeEventPoint point_{calls};
};

// Hands out one fake browser, or a failure.
class FakeBrowserFactory final : public kit::BrowserFactory {
public:
    // With a failing answer the browser is never touched, so it may then be null.
    explicit FakeBrowserFactory(FakeBrowser* browser, HRESULT answer = S_OK)
        : browser_(browser), answer_(answer) {}
    HRESULT Create(IOleObject** object) override {
        *object = nullptr;
        if (FAILED(answer_)) return answer_;
        *object = static_cast<IOleObject*>(browser_);
        // The caller receives its own reference. Repeated calls hand out the same browser, each
        // adding one.
        browser_->AddRef();
        return S_OK;
    }

private:
    // Not owned and not counted; the browser must live as long as the factory is used.
    FakeBrowser* browser_;
    HRESULT answer_;
};

}  // namespace tarn::testing_support
