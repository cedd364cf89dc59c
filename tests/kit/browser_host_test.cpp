/*
 * Runs BrowserHost against a fake browser, so embedding, commands, events and teardown are checked
 * without a real one. The fixture creates the host through a factory that hands out the fake; the
 * tests then act from both sides, calling the host directly and calling back through the site the
 * fake was given. A recording handler notes which callbacks arrive and with what. The handler is
 * attached after creation, and Destroy must cut it off again. Failed creation is tested outside
 * the fixture, because there Create is expected to fail.
 */
#include "kit/browser_host.h"

#include <gtest/gtest.h>

#include <downloadmgr.h>

#include <string>
#include <vector>

#include "support/fake_browser.h"

namespace tarn::kit {
namespace {

using testing_support::FakeBrowser;
using testing_support::FakeBrowserFactory;

// Answers the way a window that styles its page would, and records calls.
class RecordingHandler : public CWebBrowserEventHandler {
public:
    // Holds callback names in order. The other recorded fields keep the latest value alone, so a
    // test that sends the same value twice has to clear the field in between.
    std::vector<std::string> calls;
    std::wstring url;
    IWebBrowser2* browser = nullptr;
    DWORD menuId = 0;
    POINT menuPoint = {};
    DWORD newWindowFlags = 0;
    LONG errorStatus = 0;
    bool cancelNavigation = false;

    void DocumentComplete(IWebBrowser2* from, std::wstring_view address) override {
        calls.push_back("DocumentComplete");
        browser = from;
        url = address;
        // What a page-styling window does from here: zoom, then reload once.
        VARIANT zoom;
        V_VT(&zoom) = VT_I4;
        V_I4(&zoom) = 200;
        if (from) from->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &zoom, nullptr);
        if (from) from->Refresh();
    }
    void NavigateComplete2(IWebBrowser2* from, std::wstring_view address) override {
        calls.push_back("NavigateComplete2");
        browser = from;
        url = address;
    }
    void BeforeNavigate2(IWebBrowser2*, std::wstring_view address, bool& cancel) override {
        calls.push_back("BeforeNavigate2");
        url = address;
        // The answer is written back on both paths, so a test can see false reach the browser as
        // well as true.
        cancel = cancelNavigation;
    }
    void NavigateError(IWebBrowser2* from, std::wstring_view address, LONG status) override {
        calls.push_back("NavigateError");
        browser = from;
        url = address;
        errorStatus = status;
    }
    void NewWindow3(std::wstring_view address, DWORD flags, bool& cancel) override {
        calls.push_back("NewWindow3");
        url = address;
        newWindowFlags = flags;
        cancel = true;
    }
    HRESULT ShowContextMenu(DWORD id, POINT where, IUnknown*, IDispatch*) override {
        calls.push_back("ShowContextMenu");
        menuId = id;
        menuPoint = where;
        // S_OK tells the browser that the menu was dealt with; S_FALSE would have it show its own.
        return S_OK;
    }
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
        calls.push_back("GetHostInfo");
        info->cbSize = 20;
        // Adds to the flags the browser filled in instead of replacing them, so
        // TheHandlerAnswersForTheHost can check that the earlier value survives.
        info->dwFlags |= 0x240007;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                   IOleInPlaceUIWindow*) override {
        calls.push_back("ShowUI");
        return S_FALSE;
    }
    HRESULT Download(IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, const wchar_t*, const wchar_t*,
                     UINT) override {
        calls.push_back("Download");
        return S_OK;
    }
};

// Host information as the browser fills it in before asking.
DOCHOSTUIINFO BrowserDefaults() {
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    info.dwFlags = DOCHOSTUIFLAG_SCROLL_NO;
    // Differs from the value the handler sets, so the tests can tell kept from replaced.
    info.dwDoubleClick = DOCHOSTUIDBLCLK_SHOWCODE;
    return info;
}

HWND SomeParent() {
    // INT_PTR has the width of a pointer, so the conversion holds in 32-bit and 64-bit builds.
    // Tests compare the handle by value.
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
}

// Takes no reference, so the result must not be passed to VariantClear, which would release an
// object it does not own.
VARIANT Dispatch(IDispatch* object) {
    VARIANT value;
    V_VT(&value) = VT_DISPATCH;
    V_DISPATCH(&value) = object;
    return value;
}

// Browser events wrap many arguments this way, as a variant that points to another. inner must
// outlive the call it is used in.
VARIANT ByRef(VARIANT* inner) {
    VARIANT value;
    V_VT(&value) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&value) = inner;
    return value;
}

// Borrows the string; its owner has to live until the event has been delivered.
VARIANT Bstr(BSTR text) {
    VARIANT value;
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = text;
    return value;
}

VARIANT BoolRef(VARIANT_BOOL* flag) {
    VARIANT value;
    V_VT(&value) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&value) = flag;
    return value;
}

VARIANT Int(LONG number) {
    VARIANT value;
    V_VT(&value) = VT_I4;
    V_I4(&value) = number;
    return value;
}

class BrowserHostTest : public testing::Test {
protected:
    void SetUp() override {
        // The factory is gone when SetUp returns, so the host must not keep it after Create.
        FakeBrowserFactory factory(&fake_);
        ASSERT_EQ(host_.Create(SomeParent(), kRect, factory), S_OK);
    }

    static constexpr RECT kRect = {10, 20, 810, 500};
    FakeBrowser fake_;
    RecordingHandler handler_;
    // Declared last and so destroyed first, while the fake and the handler it points to still
    // exist.
    BrowserHost host_;
};

TEST_F(BrowserHostTest, EmbedsTheBrowserInPlaceAtTheRectangle) {
    EXPECT_TRUE(host_.created());
    EXPECT_EQ(host_.Browser(), static_cast<IWebBrowser2*>(&fake_));
    // The site comes first because the browser asks it for its window and rectangle when DoVerb
    // activates it. The event connection is made before activation too, so early events are not
    // missed.
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"SetClientSite", "Advise", "DoVerb"}));
    EXPECT_EQ(fake_.verb, OLEIVERB_INPLACEACTIVATE);
    EXPECT_EQ(fake_.verbParent, SomeParent());
    EXPECT_TRUE(::EqualRect(&fake_.verbRect, &kRect));

    // The browser asks the site where it lives.
    auto site = fake_.SiteAs<IOleInPlaceSite>(IID_IOleInPlaceSite);
    ASSERT_TRUE(site);
    HWND window = nullptr;
    EXPECT_EQ(site->GetWindow(&window), S_OK);
    EXPECT_EQ(window, SomeParent());
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position = {}, clip = {};
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof(info);
    ASSERT_EQ(site->GetWindowContext(frame.put(), document.put(), &position, &clip, &info), S_OK);
    EXPECT_TRUE(frame);
    EXPECT_TRUE(::EqualRect(&position, &kRect));
    EXPECT_TRUE(::EqualRect(&clip, &kRect));
    EXPECT_EQ(info.hwndFrame, SomeParent());
}

TEST_F(BrowserHostTest, PassesCommandsToTheBrowser) {
    const RECT moved = {0, 0, 400, 300};
    host_.SetRect(moved);
    EXPECT_TRUE(::EqualRect(&fake_.objectRect, &moved));

    EXPECT_EQ(host_.Navigate(L"https://example.test/licence.html"), S_OK);
    EXPECT_EQ(fake_.navigatedTo, L"https://example.test/licence.html");

    VARIANT zoom = Int(250);
    EXPECT_EQ(host_.ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &zoom, nullptr), S_OK);
    EXPECT_EQ(fake_.execCommand, OLECMDID_OPTICAL_ZOOM);
    EXPECT_EQ(fake_.execValue, 250);

    EXPECT_EQ(host_.Refresh(), S_OK);
    EXPECT_EQ(fake_.calls.back(), "Refresh");
    // The fake has loaded no document.
    EXPECT_FALSE(host_.Document());
}

TEST_F(BrowserHostTest, WithoutAHandlerTheBrowserKeepsItsOwnBehaviour) {
    auto ui = fake_.SiteAs<IDocHostUIHandler>(IID_IDocHostUIHandler);
    ASSERT_TRUE(ui);
    POINT where = {5, 6};
    EXPECT_EQ(ui->ShowContextMenu(CONTEXT_MENU_DEFAULT, &where, nullptr, nullptr), S_FALSE);
    DOCHOSTUIINFO info = BrowserDefaults();
    EXPECT_EQ(ui->GetHostInfo(&info), S_OK);
    // The call succeeds yet leaves the three values checked here as the browser set them.
    EXPECT_EQ(info.cbSize, sizeof(info));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_SCROLL_NO));
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_SHOWCODE));
    EXPECT_EQ(ui->ShowUI(DOCHOSTUITYPE_BROWSE, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    MSG message = {};
    EXPECT_EQ(ui->TranslateAccelerator(&message, nullptr, 0), S_FALSE);
    // Starts as a non-null value that is never dereferenced, so finding null afterwards proves
    // that the host wrote it.
    IDispatch* external = reinterpret_cast<IDispatch*>(1);
    EXPECT_TRUE(FAILED(ui->GetExternal(&external)));
    EXPECT_EQ(external, nullptr);

    auto services = fake_.SiteAs<IServiceProvider>(IID_IServiceProvider);
    ASSERT_TRUE(services);
    ComPtr<IDownloadManager> downloads;
    ASSERT_EQ(services->QueryService(__uuidof(IDownloadManager), __uuidof(IDownloadManager),
                                     downloads.put_void()),
              S_OK);
    // The service is offered even with no handler, and its failure answer leaves the download to
    // the browser.
    EXPECT_TRUE(FAILED(downloads->Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0)));
}

TEST_F(BrowserHostTest, TheHandlerAnswersForTheHost) {
    host_.SetEventHandler(&handler_);
    auto ui = fake_.SiteAs<IDocHostUIHandler>(IID_IDocHostUIHandler);
    ASSERT_TRUE(ui);
    POINT where = {5, 6};
    EXPECT_EQ(ui->ShowContextMenu(CONTEXT_MENU_TEXTSELECT, &where, nullptr, nullptr), S_OK);
    EXPECT_EQ(handler_.menuId, static_cast<DWORD>(CONTEXT_MENU_TEXTSELECT));
    EXPECT_EQ(handler_.menuPoint.x, 5);
    EXPECT_EQ(handler_.menuPoint.y, 6);

    DOCHOSTUIINFO info = BrowserDefaults();
    EXPECT_EQ(ui->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    // 0x240007 with the scroll flag 0x8 added makes 0x24000F, so both sets of bits must be
    // present.
    EXPECT_EQ(info.dwFlags, 0x240007u | DOCHOSTUIFLAG_SCROLL_NO);
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
    EXPECT_EQ(ui->ShowUI(DOCHOSTUITYPE_BROWSE, nullptr, nullptr, nullptr, nullptr), S_FALSE);

    auto services = fake_.SiteAs<IServiceProvider>(IID_IServiceProvider);
    ASSERT_TRUE(services);
    ComPtr<IDownloadManager> downloads;
    ASSERT_EQ(services->QueryService(__uuidof(IDownloadManager), __uuidof(IDownloadManager),
                                     downloads.put_void()),
              S_OK);
    EXPECT_EQ(downloads->Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0), S_OK);
    // Only the download manager is offered as a service.
    ComPtr<IUnknown> other;
    EXPECT_TRUE(FAILED(services->QueryService(IID_IWebBrowserApp, IID_IUnknown, other.put_void())));
    EXPECT_EQ(handler_.calls,
              (std::vector<std::string>{"ShowContextMenu", "GetHostInfo", "ShowUI", "Download"}));
}

TEST_F(BrowserHostTest, DeliversBrowserEventsWithTheirArguments) {
    host_.SetEventHandler(&handler_);
    UniqueBstr address(::SysAllocString(L"https://example.test/privacy.html"));
    VARIANT url = Bstr(address.get());

    // Arguments are listed in the order the event declares them. The address is a variant by
    // reference to a BSTR variant, so the host has to follow it before it has text.
    ASSERT_EQ(fake_.Fire(DISPID_DOCUMENTCOMPLETE,
                         {Dispatch(static_cast<IWebBrowser2*>(&fake_)), ByRef(&url)}),
              S_OK);
    EXPECT_EQ(handler_.url, L"https://example.test/privacy.html");
    EXPECT_EQ(handler_.browser, static_cast<IWebBrowser2*>(&fake_));
    // The handler could work the browser it was given.
    EXPECT_EQ(fake_.execCommand, OLECMDID_OPTICAL_ZOOM);
    EXPECT_EQ(fake_.execValue, 200);
    EXPECT_EQ(fake_.calls.back(), "Refresh");

    // The next event carries the same address, so without this a lost delivery would go unnoticed.
    handler_.url.clear();
    ASSERT_EQ(fake_.Fire(DISPID_NAVIGATECOMPLETE2,
                         {Dispatch(static_cast<IWebBrowser2*>(&fake_)), ByRef(&url)}),
              S_OK);
    EXPECT_EQ(handler_.url, L"https://example.test/privacy.html");

    // Both answers are tried with a flag that starts false, so true must come from the handler.
    for (bool cancel : {false, true}) {
        handler_.cancelNavigation = cancel;
        VARIANT_BOOL cancelled = VARIANT_FALSE;
        VARIANT empty;
        ::VariantInit(&empty);
        ASSERT_EQ(
            fake_.Fire(DISPID_BEFORENAVIGATE2,
                       {Dispatch(static_cast<IWebBrowser2*>(&fake_)), ByRef(&url), ByRef(&empty),
                        ByRef(&empty), ByRef(&empty), ByRef(&empty), BoolRef(&cancelled)}),
            S_OK);
        EXPECT_EQ(cancelled, cancel ? VARIANT_TRUE : VARIANT_FALSE);
    }

    UniqueBstr popup(::SysAllocString(L"https://example.test/popup.html"));
    // The opening page has a different address from the popup, so mixing up the two string
    // arguments would show.
    UniqueBstr context(::SysAllocString(L"https://example.test/privacy.html"));
    IDispatch* newWindow = nullptr;
    VARIANT newWindowArgument;
    V_VT(&newWindowArgument) = VT_DISPATCH | VT_BYREF;
    V_DISPATCHREF(&newWindowArgument) = &newWindow;
    VARIANT_BOOL cancelled = VARIANT_FALSE;
    ASSERT_EQ(fake_.Fire(DISPID_NEWWINDOW3, {newWindowArgument, BoolRef(&cancelled), Int(0x6),
                                             Bstr(context.get()), Bstr(popup.get())}),
              S_OK);
    EXPECT_EQ(handler_.url, L"https://example.test/popup.html");
    EXPECT_EQ(handler_.newWindowFlags, 0x6u);
    EXPECT_EQ(cancelled, VARIANT_TRUE);

    // A page that cannot be loaded: the status arrives as a variant by reference.
    VARIANT status = Int(static_cast<LONG>(0x800C0005));
    VARIANT_BOOL keepErrorPage = VARIANT_FALSE;
    VARIANT frame;
    ::VariantInit(&frame);
    // Cleared because earlier events left the same pointer here.
    handler_.browser = nullptr;
    ASSERT_EQ(
        fake_.Fire(DISPID_NAVIGATEERROR, {Dispatch(static_cast<IWebBrowser2*>(&fake_)), ByRef(&url),
                                          ByRef(&frame), ByRef(&status), BoolRef(&keepErrorPage)}),
        S_OK);
    EXPECT_EQ(handler_.browser, static_cast<IWebBrowser2*>(&fake_));
    EXPECT_EQ(handler_.url, L"https://example.test/privacy.html");
    EXPECT_EQ(handler_.errorStatus, static_cast<LONG>(0x800C0005));

    EXPECT_EQ(handler_.calls,
              (std::vector<std::string>{"DocumentComplete", "NavigateComplete2", "BeforeNavigate2",
                                        "BeforeNavigate2", "NewWindow3", "NavigateError"}));
}

TEST_F(BrowserHostTest, DestroyLetsGoOfEverythingInOrder) {
    host_.SetEventHandler(&handler_);
    // Forgets the calls made by Create, so that the teardown sequence can be compared whole.
    fake_.calls.clear();
    host_.Destroy();
    // The browser is deactivated before it loses its site, and the events are disconnected last.
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"InPlaceDeactivate", "SetClientSite(null)",
                                                     "Close", "Unadvise"}));
    EXPECT_FALSE(host_.created());
    EXPECT_EQ(host_.Browser(), nullptr);
    EXPECT_EQ(fake_.references(), 0u);
    EXPECT_EQ(fake_.eventPoint().references(), 0u);
    EXPECT_EQ(fake_.site(), nullptr);
    // After Destroy, commands fail with E_UNEXPECTED instead of reaching a released browser.
    EXPECT_EQ(host_.Navigate(L"about:blank"), E_UNEXPECTED);

    // A browser that still calls its old site reaches no handler.
    ComPtr<IDocHostUIHandler> late;
    ASSERT_EQ(fake_.keptSite()->QueryInterface(IID_IDocHostUIHandler, late.put_void()), S_OK);
    POINT where = {};
    EXPECT_EQ(late->ShowContextMenu(CONTEXT_MENU_DEFAULT, &where, nullptr, nullptr), S_FALSE);
    // This reference has to go before the count below is taken, or the result would be 1.
    late.reset();
    EXPECT_TRUE(handler_.calls.empty());
    // Only the fake's own reference is left on the site.
    EXPECT_EQ(fake_.ReleaseKeptSite(), 0u);
    host_.Destroy();
    // Still four, the length of the first teardown: a second Destroy calls nothing.
    EXPECT_EQ(fake_.calls.size(), 4u);
}

TEST(BrowserHostCreate, AFailedCreationLeavesNothingHeld) {
    struct Case {
        const char* name;
        HRESULT factoryAnswer;
        HRESULT doVerbAnswer;
    };
    // The first case stops before there is a browser to hold. The second stops at DoVerb, after
    // the site and the event connection are in place, so it checks that both are undone.
    const Case cases[] = {
        {"no browser object", REGDB_E_CLASSNOTREG, S_OK},
        {"in-place activation refused", S_OK, E_FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBrowser fake;
        fake.doVerbAnswer = c.doVerbAnswer;
        FakeBrowserFactory factory(&fake, c.factoryAnswer);
        BrowserHost host;
        EXPECT_TRUE(FAILED(host.Create(SomeParent(), {0, 0, 10, 10}, factory)));
        EXPECT_FALSE(host.created());
        EXPECT_EQ(host.Browser(), nullptr);
        EXPECT_EQ(fake.references(), 0u);
        EXPECT_EQ(fake.eventPoint().references(), 0u);
        // When the factory refuses, the fake may never have been given a site, so there is nothing
        // to release.
        if (fake.keptSite()) {
            EXPECT_EQ(fake.ReleaseKeptSite(), 0u);
        }
    }
}

}  // namespace
}  // namespace tarn::kit
