// Real kit windows under Wine: modal loops, close codes and control timers.
// They need a display: without one (plain ctest) they skip, and the kit's
// end-to-end test runs them again on its Xvfb display, where a skip fails.
#include "kit/window_impl_base.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kit/container.h"
#include "kit/label.h"
#include "kit/paint_manager.h"
#include "system/handles.h"

namespace tarn::kit {
namespace {

// Writes the layouts into a scratch folder that the kit reads from.
class KitWindow : public testing::Test {
protected:
    void SetUp() override {
        // Wine takes seconds to find it has no X display; its environment
        // tells at once.
        static const bool haveDisplay = [] {
            bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
            if (wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) return false;
            HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         nullptr, nullptr);
            if (probe) DestroyWindow(probe);
            return probe != nullptr;
        }();
        if (!haveDisplay) GTEST_SKIP() << "no display for windows";
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tarn_kit_window_test";
        CreateDirectoryW(folder_.c_str(), nullptr);
        Write(L"box.xml",
              R"(<Window size="200,100" caption="0,0,0,30"><VerticalLayout bkcolor="#FFFFFFFF">
                   <Label name="ticker" height="20" text="时钟"/>
                   <Button name="ok" float="true" pos="10,50,90,80" text="OK"/>
                 </VerticalLayout></Window>)");
        CPaintManagerUI::SetResourceZip(nullptr, 0);
        CPaintManagerUI::SetResourcePath(folder_);
    }
    void TearDown() override {
        DeleteFileW((folder_ + L"\\box.xml").c_str());
        RemoveDirectoryW(folder_.c_str());
        CPaintManagerUI::SetResourcePath(L"");
    }
    void Write(const wchar_t* name, const char* text) {
        UniqueStdioFile file(_wfopen((folder_ + L"\\" + name).c_str(), L"wb"));
        ASSERT_TRUE(file);
        std::fputs(text, file.get());
    }

    std::wstring folder_;
};

class Ticker : public CLabelUI {
public:
    explicit Ticker(std::vector<UINT>* ticks) : ticks_(ticks) {}
    void DoEvent(TEventUI& event) override {
        if (event.Type == UIEVENT_TIMER) ticks_->push_back(static_cast<UINT>(event.wParam));
    }

private:
    std::vector<UINT>* ticks_;
};

class BoxWindow : public WindowImplBase {
public:
    std::function<void(BoxWindow&)> onInit;
    std::vector<UINT>* ticks = nullptr;
    std::vector<UINT> windowTimers;
    bool finalSeen = false;

protected:
    const wchar_t* GetWindowClassName() const override { return L"TarnKitTestBox"; }
    std::wstring GetSkinFile() override { return L"box.xml"; }
    void InitWindow() override {
        if (onInit) onInit(*this);
    }
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) override {
        // Like the main window, every WM_TIMER is swallowed here.
        handled = message == WM_TIMER;
        if (handled) windowTimers.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    void OnFinalMessage(HWND) override { finalSeen = true; }
};

void CALLBACK DestroyOnTimer(HWND window, UINT, UINT_PTR, DWORD) {
    DestroyWindow(window);
}

// Pumps messages until the predicate holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 3000) {
    DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return done();
}

TEST_F(KitWindow, ModalReturnsTheCloseCodeAndGivesTheOwnerBack) {
    OleScope ole;
    BoxWindow owner;
    ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_POPUP, 0, 10, 10));
    owner.ShowWindow(true);
    EXPECT_EQ(owner.GetPaintManager().FindControl(L"ok")->GetPos().left, 10);
    BoxWindow modal;
    modal.onInit = [&](BoxWindow& self) {
        // Posted messages keep being dispatched inside the nested loop.
        PostMessageW(owner.GetHWND(), WM_NULL, 0, 0);
        self.Close(IDNO);
    };
    ASSERT_TRUE(modal.Create(owner.GetHWND(), L"modal", WS_POPUP | WS_CAPTION, 0, 20, 20));
    PostMessageW(modal.GetHWND(), WM_NULL, 0, 0);
    UINT code = modal.ShowModal();
    EXPECT_EQ(code, static_cast<UINT>(IDNO));
    EXPECT_TRUE(modal.finalSeen);
    EXPECT_EQ(modal.GetHWND(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.GetHWND()));
}

TEST_F(KitWindow, DestroyingTheOwnerEndsANestedModalLoop) {
    OleScope ole;
    BoxWindow owner;
    ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_POPUP, 0, 10, 10));
    BoxWindow modal;
    ASSERT_TRUE(modal.Create(owner.GetHWND(), L"modal", WS_POPUP, 0, 20, 20));
    HWND ownerWindow = owner.GetHWND();
    // While the modal loop runs, the owner goes away (and its owned window
    // with it); the loop must end rather than wait for ever.
    SetTimer(ownerWindow, 77, 50, &DestroyOnTimer);
    EXPECT_EQ(modal.ShowModal(), static_cast<UINT>(IDCANCEL));
    EXPECT_FALSE(IsWindow(ownerWindow));
    EXPECT_TRUE(modal.finalSeen);
}

TEST_F(KitWindow, ControlTimersReachTheControlAndEndWithIt) {
    OleScope ole;
    std::vector<UINT> ticks;
    BoxWindow window;
    window.ticks = &ticks;
    ASSERT_TRUE(window.Create(nullptr, L"timers", WS_POPUP, 0, 10, 10));
    CPaintManagerUI& manager = window.GetPaintManager();
    auto* ticker = new Ticker(&ticks);
    ticker->SetName(L"own");
    auto* root = static_cast<CContainerUI*>(manager.GetRoot()->GetInterface(L"Container"));
    ASSERT_NE(root, nullptr);
    root->Add(ticker);
    ASSERT_TRUE(manager.SetTimer(ticker, 100, 10));
    ASSERT_TRUE(PumpUntil([&] { return ticks.size() >= 3; }));
    for (UINT id : ticks)
        EXPECT_EQ(id, 100u);
    // The window's own WM_TIMER handling never sees the control's timer.
    EXPECT_TRUE(window.windowTimers.empty());
    EXPECT_TRUE(manager.KillTimer(ticker, 100));
    EXPECT_FALSE(manager.KillTimer(ticker, 100));
    size_t seen = ticks.size();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ticks.size(), seen);
    // Destroying the window ends the timers of its controls.
    ASSERT_TRUE(manager.SetTimer(ticker, 101, 10));
    DestroyWindow(window.GetHWND());
    seen = ticks.size();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ticks.size(), seen);
    EXPECT_TRUE(window.finalSeen);
    // The controls outlive the window, so it can still be asked about them.
    EXPECT_EQ(manager.FindControl(L"ticker")->GetText(), L"时钟");
}

TEST_F(KitWindow, DpiChangeRescalesTheWindowAndKeepsItsPlace) {
    OleScope ole;
    BoxWindow window;
    window.GetPaintManager().SetDPI(144);
    ASSERT_TRUE(window.Create(nullptr, L"dpi", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 30, 40));
    RECT rect;
    GetWindowRect(window.GetHWND(), &rect);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 150);
    RECT client;
    GetClientRect(window.GetHWND(), &client);
    // No system frame: the client is the whole window.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 150);
    window.GetPaintManager().SetDPI(192);
    GetWindowRect(window.GetHWND(), &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(window.GetPaintManager().FindControl(L"ok")->GetPos().left, 20);
    window.ResizeClient(300, 200);
    window.GetPaintManager().SetDPI(96);
    GetWindowRect(window.GetHWND(), &rect);
    EXPECT_EQ(rect.right - rect.left, 150);
    EXPECT_EQ(rect.bottom - rect.top, 100);
    // Sizing borders never show, whatever the style asked for.
    POINT corner{rect.right - 1, rect.bottom - 1};
    LRESULT hit = SendMessageW(window.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y));
    EXPECT_EQ(hit, HTCLIENT);
    POINT caption{rect.left + 100, rect.top + 5};
    hit = SendMessageW(window.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y));
    EXPECT_EQ(hit, HTCAPTION);
    POINT button{rect.left + 20, rect.top + 60};
    hit = SendMessageW(window.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(button.x, button.y));
    EXPECT_EQ(hit, HTCLIENT);
}

}  // namespace
}  // namespace tarn::kit
