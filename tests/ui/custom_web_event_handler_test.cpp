#include "ui/custom_web_event_handler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_browser.h"
#include "support/fake_page_document.h"

namespace tarn {
namespace {

using testing_support::FakeBrowser;
using testing_support::FakeScriptObject;

TEST(PageZoomPercent, GrowsWithTheScale) {
    struct Case {
        int dpi;
        int zoom;
    };
    const Case cases[] = {{96, 100}, {120, 175}, {144, 200}, {192, 250}, {72, 75}, {97, 151}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(PageZoomPercent(c.dpi), c.zoom);
    }
}

class PageHandlerTest : public testing::Test {
protected:
    void SetUp() override {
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
        CCustomWebEventHandler handler(dpi);
        browser_.execValue = 0;
        handler.DocumentComplete(&browser_, L"https://example.test/agreement.html");
        EXPECT_EQ(browser_.execCommand, OLECMDID_OPTICAL_ZOOM);
        EXPECT_EQ(browser_.execValue, PageZoomPercent(dpi));
    }
}

TEST_F(PageHandlerTest, StylesEveryLoadAndRefreshesOnlyTheFirst) {
    CCustomWebEventHandler handler(144);
    EXPECT_TRUE(handler.refreshPending());
    handler.DocumentComplete(&browser_, L"https://example.test/agreement.html");
    EXPECT_EQ(browser_.calls, (std::vector<std::string>{"ExecWB", "Refresh"}));
    EXPECT_FALSE(handler.refreshPending());
    handler.DocumentComplete(&browser_, L"https://example.test/agreement.html");
    EXPECT_EQ(browser_.calls, (std::vector<std::string>{"ExecWB", "Refresh", "ExecWB"}));
    EXPECT_EQ(Refreshes(), 1);
    EXPECT_EQ(browser_.execValue, 200);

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
    CCustomWebEventHandler handler(192);
    handler.DocumentComplete(&browser_, L"about:blank");
    EXPECT_EQ(browser_.calls, (std::vector<std::string>{"ExecWB", "Refresh"}));
    EXPECT_EQ(browser_.execValue, 250);

    // A document without a body is left alone.
    FakeScriptObject bodiless;
    browser_.document = &bodiless;
    handler.DocumentComplete(&browser_, L"about:blank");
    EXPECT_TRUE(bodiless.log.empty());
    EXPECT_EQ(Refreshes(), 1);
}

TEST(PageHandlerAnswers, HostInfoMenusAndDownloads) {
    CCustomWebEventHandler handler(96);
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    info.dwFlags = DOCHOSTUIFLAG_SCROLL_NO;
    info.dwDoubleClick = DOCHOSTUIDBLCLK_SHOWPROPERTIES;
    EXPECT_EQ(handler.GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 0x240007u | DOCHOSTUIFLAG_SCROLL_NO);
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));

    EXPECT_EQ(handler.ShowContextMenu(CONTEXT_MENU_DEFAULT, POINT{3, 4}, nullptr, nullptr), S_OK);
    EXPECT_EQ(handler.ShowUI(DOCHOSTUITYPE_BROWSE, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(handler.Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0), S_OK);
}

}  // namespace
}  // namespace tarn
