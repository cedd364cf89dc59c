/*
 * Checks the handler that sits between the embedded browser and the pages shown in it. One group
 * of tests calls the handler directly with fake objects and looks at what it does when a document
 * completes: zoom for the DPI, switch off scrolling and borders, refresh once, and report the
 * outcome. The other group raises events in the fake browser and lets them travel through the
 * kit's host to an attached handler, which decides whether a navigation may go ahead.
 */
#include "ui/custom_web_event_handler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/browser_host.h"
#include "kit/web_browser.h"

#include "support/fake_browser.h"
#include "support/fake_page_document.h"

namespace tarn {
namespace {

using testing_support::FakeBrowser;
using testing_support::FakeBrowserFactory;
using testing_support::FakeScriptObject;

// Start page of most tests here. Its scheme, host and port define the site the handler stays on.
const wchar_t kHome[] = L"https://example.test/agreement.html";

TEST(PageZoomPercent, GrowsWithTheScale) {
    struct Case {
        int dpi;
        int zoom;
    };
    // The rows fit dpi * 100 / 96, rounded down, with 50 added once that exceeds 100: 120 gives
    // 125 + 50 = 175, 97 gives 101 + 50 = 151, while 72 stays at 75.
    const Case cases[] = {{96, 100}, {120, 175}, {144, 200}, {192, 250}, {72, 75}, {97, 151}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(PageZoomPercent(c.dpi), c.zoom);
    }
}

class PageHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // The three fakes form the chain document, body, style, so the style can be found only by
        // way of the body.
        document_.SetChild(L"body", &body_);
        body_.SetChild(L"style", &style_);
        browser_.document = &document_;
    }

    long Refreshes() const {
        return std::count(browser_.calls.begin(), browser_.calls.end(), "Refresh");
    }

    FakeScriptObject document_;
    FakeScriptObject body_;
    FakeScriptObject style_;
    FakeBrowser browser_;
};

TEST_F(PageHandlerTest, ZoomsToTheScaleOfItsDpi) {
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        CCustomWebEventHandler handler(dpi, kHome);
        // Cleared so that a value left by the previous DPI cannot satisfy the check.
        browser_.execValue = 0;
        handler.DocumentComplete(&browser_, L"https://example.test/agreement.html");
        EXPECT_EQ(browser_.execCommand, OLECMDID_OPTICAL_ZOOM);
        EXPECT_EQ(browser_.execValue, PageZoomPercent(dpi));
    }
}

TEST_F(PageHandlerTest, StylesEveryLoadAndRefreshesOnlyTheFirst) {
    CCustomWebEventHandler handler(144, kHome);
    // The refresh is owed from construction on and is used up by the first completed document.
    EXPECT_TRUE(handler.refreshPending());
    handler.DocumentComplete(&browser_, L"https://example.test/agreement.html");
    // The order matters here: the zoom is set before the refresh.
    EXPECT_EQ(browser_.calls, (std::vector<std::string>{"ExecWB", "Refresh"}));
    EXPECT_FALSE(handler.refreshPending());
    handler.DocumentComplete(&browser_, L"https://example.test/agreement.html");
    // The second load is zoomed but not refreshed. If every load were refreshed, a refresh that
    // completed a document again would bring on the next one.
    EXPECT_EQ(browser_.calls, (std::vector<std::string>{"ExecWB", "Refresh", "ExecWB"}));
    EXPECT_EQ(Refreshes(), 1);
    EXPECT_EQ(browser_.execValue, 200);

    // Each log holds its entries twice, once per load, because styling is not tied to the one-time
    // refresh.
    EXPECT_EQ(body_.log, (std::vector<std::wstring>{L"setAttribute(scroll,no,0)",
                                                    L"setAttribute(scroll,no,0)"}));
    EXPECT_EQ(style_.log, (std::vector<std::wstring>{L"put overflow=hidden", L"put border=none",
                                                     L"put overflow=hidden", L"put border=none"}));
    // Every object the handler took was given back.
    EXPECT_EQ(document_.references(), 0u);
    EXPECT_EQ(body_.references(), 0u);
    EXPECT_EQ(style_.references(), 0u);
}

TEST_F(PageHandlerTest, APageWithoutDocumentIsStillZoomedAndRefreshed) {
    browser_.document = nullptr;
    CCustomWebEventHandler handler(192, kHome);
    handler.DocumentComplete(&browser_, L"about:blank");
    // A null document skips only the styling; the zoom and the refresh act on the browser itself.
    EXPECT_EQ(browser_.calls, (std::vector<std::string>{"ExecWB", "Refresh"}));
    EXPECT_EQ(browser_.execValue, 250);

    // A document without a body is left alone.
    FakeScriptObject bodiless;
    browser_.document = &bodiless;
    handler.DocumentComplete(&browser_, L"about:blank");
    EXPECT_TRUE(bodiless.log.empty());
    // The count stays at 1 because this is the same handler, which already used its refresh on the
    // first page.
    EXPECT_EQ(Refreshes(), 1);
}

TEST_F(PageHandlerTest, ToldWhetherADocumentHasAnythingToShowAndOfFailures) {
    std::vector<PageEvent> events;
    CCustomWebEventHandler handler(96, kHome);
    // The callback refers to the local list, which is declared before the handler and therefore
    // outlives it.
    handler.SetPageEvents([&](PageEvent event) { events.push_back(event); });
    handler.DocumentComplete(&browser_, kHome);
    FakeScriptObject bodiless;
    // A document without a body and no document at all are reported alike, as an empty document.
    browser_.document = &bodiless;
    handler.DocumentComplete(&browser_, kHome);
    browser_.document = nullptr;
    handler.DocumentComplete(&browser_, kHome);
    // The cast is needed because the code has its top bit set and does not fit a signed LONG as
    // written.
    handler.NavigateError(&browser_, kHome, static_cast<LONG>(0x800C0005));
    EXPECT_EQ(events,
              (std::vector<PageEvent>{PageEvent::kDocument, PageEvent::kEmptyDocument,
                                      PageEvent::kEmptyDocument, PageEvent::kNavigateError}));
}

TEST(PageHandlerAnswers, HostInfoMenusAndDownloads) {
    CCustomWebEventHandler handler(96, kHome);
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    // Set beforehand to show that the handler adds its own flags to the ones it finds instead of
    // replacing them.
    info.dwFlags = DOCHOSTUIFLAG_SCROLL_NO;
    info.dwDoubleClick = DOCHOSTUIDBLCLK_SHOWPROPERTIES;
    EXPECT_EQ(handler.GetHostInfo(&info), S_OK);
    // The structure has three 4-byte numbers and two pointers, which makes 20 bytes where a
    // pointer takes 4.
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 0x240007u | DOCHOSTUIFLAG_SCROLL_NO);
    // Unlike the flags, the double-click setting is overwritten.
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));

    // S_OK tells the browser that the host has dealt with the menu, so none appears. S_FALSE from
    // ShowUI leaves the browser to its own interface, and S_OK from Download says the host has
    // taken the download over.
    EXPECT_EQ(handler.ShowContextMenu(CONTEXT_MENU_DEFAULT, POINT{3, 4}, nullptr, nullptr), S_OK);
    EXPECT_EQ(handler.ShowUI(DOCHOSTUITYPE_BROWSE, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(handler.Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0), S_OK);
}

// The browser's events as it raises them, through the kit's host, to a
// handler attached the way the page windows attach theirs. No real browser
// engine runs under Wine, so the fake raises them.
class PageNavigationTest : public testing::Test {
protected:
    void SetUp() override {
        FakeBrowserFactory factory(&browser_);
        // The window handle is only a number; no window is created for it.
        ASSERT_EQ(host_.Create(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)),
                               {0, 0, 800, 434}, factory),
                  S_OK);
        // The page is set before attaching, because the handler gets its start page from the
        // control and is passed nothing but the DPI besides.
        control_.SetHomePage(kHome);
        handler_ = AttachPageHandler(control_, 96);
        host_.SetEventHandler(handler_.get());
    }
    void TearDown() override {
        // The control and the host hold plain pointers to the handler, so they are made to let go
        // before the fixture's members are destroyed.
        control_.SetWebBrowserEventHandler(nullptr);
        host_.Destroy();
    }

    // True when the handler cancelled a navigation to url.
    bool Cancelled(const wchar_t* url) {
        // The string belongs to this object and the variants merely point at it, so they must not
        // be cleared.
        UniqueBstr text(::SysAllocString(url));
        VARIANT address;
        V_VT(&address) = VT_BSTR;
        V_BSTR(&address) = text.get();
        VARIANT addressRef;
        // The event passes its address as a reference to a variant that in turn holds the string,
        // hence the two layers.
        V_VT(&addressRef) = VT_VARIANT | VT_BYREF;
        V_VARIANTREF(&addressRef) = &address;
        VARIANT empty;
        ::VariantInit(&empty);
        VARIANT emptyRef;
        V_VT(&emptyRef) = VT_VARIANT | VT_BYREF;
        V_VARIANTREF(&emptyRef) = &empty;
        // The handler's answer comes back through this variable, which the last argument points
        // to.
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT cancelRef;
        V_VT(&cancelRef) = VT_BOOL | VT_BYREF;
        V_BOOLREF(&cancelRef) = &cancel;
        VARIANT self;
        V_VT(&self) = VT_DISPATCH;
        V_DISPATCH(&self) = static_cast<IWebBrowser2*>(&browser_);
        // The arguments follow the event's signature: browser, address, flags, target frame, post
        // data, headers, cancel. The four in the middle share one empty variant.
        EXPECT_EQ(browser_.Fire(DISPID_BEFORENAVIGATE2, {self, addressRef, emptyRef, emptyRef,
                                                         emptyRef, emptyRef, cancelRef}),
                  S_OK);
        return cancel == VARIANT_TRUE;
    }

    FakeBrowser browser_;
    kit::BrowserHost host_;
    kit::CWebBrowserUI control_;
    // Declared last and so destroyed first, while the control and the host still exist.
    std::unique_ptr<CCustomWebEventHandler> handler_;
};

TEST_F(PageNavigationTest, StaysOnTheSiteOfTheLayoutsStartPage) {
    const struct {
        const wchar_t* url;
        bool cancelled;
    } rows[] = {
        {L"https://example.test/agreement.html", false},
        {L"https://EXAMPLE.test/privacy.html?lang=zh#top", false},
        {L"about:blank", false},
        {L"https://evil.example/agreement.html", true},
        {L"https://example.test@evil.example/", true},
        {L"http://example.test/agreement.html", true},
        {L"https://example.test:8443/agreement.html", true},
        {L"file:///C:/Windows/win.ini", true},
        {L"javascript:alert(1)", true},
    };
    // Scheme, host and port must all match, with the host compared without regard to case; path,
    // query and fragment are free. In the address with an at sign, the part before it is user
    // information and the real host is evil.example. The blank page is let through although it
    // belongs to no site.
    for (const auto& row : rows) {
        EXPECT_EQ(Cancelled(row.url), row.cancelled) << row.url;
    }
}

TEST_F(PageNavigationTest, NoPageOpensANewWindow) {
    // An address on the page's own site is refused a new window as well.
    for (const wchar_t* url : {L"https://example.test/other.html", L"https://evil.example/"}) {
        UniqueBstr popup(::SysAllocString(url));
        UniqueBstr context(::SysAllocString(kHome));
        IDispatch* newWindow = nullptr;
        VARIANT newWindowRef;
        V_VT(&newWindowRef) = VT_DISPATCH | VT_BYREF;
        V_DISPATCHREF(&newWindowRef) = &newWindow;
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT cancelRef;
        V_VT(&cancelRef) = VT_BOOL | VT_BYREF;
        V_BOOLREF(&cancelRef) = &cancel;
        VARIANT flags;
        V_VT(&flags) = VT_I4;
        V_I4(&flags) = 0x2;  // NWMF_USERINITED: a click on a link, not a script
        VARIANT contextText;
        V_VT(&contextText) = VT_BSTR;
        V_BSTR(&contextText) = context.get();
        VARIANT popupText;
        V_VT(&popupText) = VT_BSTR;
        V_BSTR(&popupText) = popup.get();
        // The order is again that of the event: new window, cancel, flags, address of the opening
        // page, address to open.
        ASSERT_EQ(browser_.Fire(DISPID_NEWWINDOW3,
                                {newWindowRef, cancelRef, flags, contextText, popupText}),
                  S_OK);
        EXPECT_EQ(cancel, VARIANT_TRUE) << url;
        // The handler must not supply a browser object for the new window either.
        EXPECT_EQ(newWindow, nullptr);
    }
}

TEST(AttachPageHandler, KeepsToTheControlsOwnStartPage) {
    kit::CWebBrowserUI control;
    control.SetHomePage(L"https://privacy.example/policy.html");
    std::unique_ptr<CCustomWebEventHandler> handler = AttachPageHandler(control, 144);
    ASSERT_TRUE(handler);
    bool cancel = false;
    // The browser pointer may be null here: the decision rests on the address.
    handler->BeforeNavigate2(nullptr, L"https://privacy.example/other.html", cancel);
    EXPECT_FALSE(cancel);
    handler->BeforeNavigate2(nullptr, L"https://example.test/agreement.html", cancel);
    // The flag is left true on purpose, as the next call starts from it with an address that would
    // be allowed.
    EXPECT_TRUE(cancel);
    // A navigation something else already cancelled stays cancelled.
    handler->BeforeNavigate2(nullptr, L"https://privacy.example/policy.html", cancel);
    EXPECT_TRUE(cancel);
    // The handler is destroyed before the control, which must not keep its pointer until then.
    control.SetWebBrowserEventHandler(nullptr);
}

}  // namespace
}  // namespace tarn
