// The real main window on the real skin: what it proposes, how it answers
// the workers' messages and its timers, and how a silent failure ends. Like
// the kit's window tests they need a display and skip without one.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/installer_config.h"
#include "install/install_protocol.h"
#include "install/install_task.h"
#include "kit/paint_manager.h"
#include "system/handles.h"

namespace tarn {
namespace {

const std::string& SkinZip() {
    static const std::string bytes = [] {
        std::string data;
        UniqueStdioFile file(_wfopen(TARN_TEST_SKIN_ZIP, L"rb"));
        if (!file) return data;
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            data.append(buffer, got);
        return data;
    }();
    return bytes;
}

class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        static const bool haveDisplay = [] {
            bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
            if (wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) return false;
            HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         nullptr, nullptr);
            if (probe) DestroyWindow(probe);
            return probe != nullptr;
        }();
        if (!haveDisplay) GTEST_SKIP() << "no display for windows";
        ASSERT_FALSE(SkinZip().empty());
        saved_ = Config();
        savedExitCode_ = exitCode;
        kit::CPaintManagerUI::SetResourceZip(SkinZip().data(), SkinZip().size());
        ASSERT_TRUE(window_.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 640, 400));
    }
    void TearDown() override {
        if (IsSkipped()) return;
        if (window_.GetHWND()) DestroyWindow(window_.GetHWND());
        Drain();
        kit::CPaintManagerUI::SetResourceZip(nullptr, 0);
        Config() = saved_;
        exitCode = savedExitCode_;
        mainWindowClosing.store(false);
        mainWindow.store(nullptr);
    }
    // Handles what is posted, including the quit message a close posts.
    static void Drain() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            DispatchMessageW(&message);
        }
    }
    kit::CControlUI* Control(const wchar_t* name) {
        return window_.GetPaintManager().FindControl(name);
    }
    template <typename T>
    T* ControlAs(const wchar_t* name, const wchar_t* kind) {
        kit::CControlUI* control = Control(name);
        return control ? static_cast<T*>(control->GetInterface(kind)) : nullptr;
    }
    SIZE WindowSize() {
        RECT rect{};
        GetWindowRect(window_.GetHWND(), &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }

    CWndMain window_;
    InstallerConfig saved_;
    int savedExitCode_ = 0;
};

TEST_F(MainWindow, OpensBeforeInstallWithTheProposedFoldersEditable) {
    using namespace main_controls;
    EXPECT_EQ(mainWindow.load(), window_.GetHWND());
    EXPECT_EQ(Config().productRegKey, saved_.productRegKey + L"_x64");
    const std::wstring& installDir = Config().installDir;
    ASSERT_GT(installDir.size(), 12u);
    EXPECT_EQ(installDir.substr(installDir.size() - 12), L"\\TarnTools9\\");
    EXPECT_EQ(installDir.find(L"(x86)"), std::wstring::npos);
    EXPECT_FALSE(Config().userDataDir.empty());
    for (const wchar_t* name : {kInstallPath, kDataPath}) {
        auto* edit = ControlAs<kit::CEditUI>(name, L"Edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsEnabled());
        EXPECT_FALSE(edit->IsReadOnly());
    }
    EXPECT_EQ(window_.InstallPathText(), installDir);
    EXPECT_EQ(window_.DataPathText(), Config().userDataDir);
    EXPECT_EQ(Control(kVersion1)->GetText(), L"V9.21.010");
    EXPECT_EQ(Control(kVersion2)->GetText(), L"V9.21.010");
    EXPECT_EQ(ControlAs<kit::CTabLayoutUI>(kPages, L"TabLayout")->GetCurSel(), kPageBeforeInstall);

    // The start button follows the agreement box.
    auto* agree = ControlAs<kit::COptionUI>(kAgree, L"Option");
    EXPECT_FALSE(Control(kStart)->IsEnabled());
    agree->Selected(true, true);
    EXPECT_TRUE(Control(kStart)->IsEnabled());
    agree->Selected(false, true);
    EXPECT_FALSE(Control(kStart)->IsEnabled());
}

TEST_F(MainWindow, TheFolderPanelGrowsAndShrinksTheWindowFromItsTopLeft) {
    using namespace main_controls;
    SetWindowPos(window_.GetHWND(), nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    auto* more = ControlAs<kit::COptionUI>(kMoreOption, L"Option");
    struct Step {
        bool open;
        LONG height;
    };
    for (const Step& step : {Step{true, 488}, Step{false, 400}, Step{true, 488}}) {
        SCOPED_TRACE(step.open);
        more->Selected(step.open, true);
        EXPECT_EQ(Control(kFolderPanel)->IsVisible(), step.open);
        EXPECT_EQ(WindowSize().cx, 640);
        EXPECT_EQ(WindowSize().cy, step.height);
        RECT rect{};
        GetWindowRect(window_.GetHWND(), &rect);
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
    }
}

TEST_F(MainWindow, ShowsProgressAndRotatesTheBannersOnItsTimers) {
    using namespace main_controls;
    window_.SwitchToInstalling();
    EXPECT_EQ(ControlAs<kit::CTabLayoutUI>(kPages, L"TabLayout")->GetCurSel(), kPageInstalling);
    EXPECT_FALSE(Control(kClose)->IsVisible());
    kit::CControlUI* under = Control(kBackgroundLabel);
    kit::CControlUI* over = Control(kBackgroundLayout);
    EXPECT_EQ(under->GetBkImage(), L"bg_banner1.png");
    EXPECT_EQ(over->GetBkImage(), L"bg_banner1.png");

    window_.SendMessage(WM_INSTALL_PROGRESS, 42, -1);
    EXPECT_EQ(Control(kPercent)->GetText(), L"\u6b63\u5728\u5b89\u88c5 ... 42%");
    EXPECT_EQ(ControlAs<kit::CProgressUI>(kProgress, L"Progress")->GetValue(), 42);

    struct Step {
        UINT_PTR timer;
        const wchar_t* under;
        const wchar_t* over;
    };
    const Step steps[] = {
        {kBannerTimerId, L"bg_banner1.png", L"file='bg_banner2.png' fade='0'"},
        {kFadeTimerId, L"bg_banner1.png", L"file='bg_banner2.png' fade='5'"},
        {kFadeTimerId, L"bg_banner1.png", L"file='bg_banner2.png' fade='10'"},
        // Any other timer is swallowed and changes nothing.
        {999, L"bg_banner1.png", L"file='bg_banner2.png' fade='10'"},
        {kBannerTimerId, L"bg_banner2.png", L"file='bg_banner3.png' fade='0'"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.over);
        EXPECT_EQ(window_.SendMessage(WM_TIMER, step.timer, 0), 0);
        EXPECT_EQ(under->GetBkImage(), step.under);
        EXPECT_EQ(over->GetBkImage(), step.over);
    }
    // Without a loading box the removal's completion changes nothing.
    window_.SendMessage(WM_OLD_REMOVAL_DONE, 0, 0);
    EXPECT_NE(window_.GetHWND(), nullptr);
}

TEST_F(MainWindow, MaximisingIsSwallowed) {
    window_.ShowWindow(true, false);
    window_.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(IsZoomed(window_.GetHWND()));
    EXPECT_EQ(WindowSize().cx, 640);
}

TEST_F(MainWindow, ASilentRunWhoseWorkerFailedClosesWithTheFailuresCode) {
    struct Case {
        int result;
        int exitCode;
    };
    for (const Case& c : {Case{kExtractionFailed, -105}, Case{kPayloadCopyFailed, -104}}) {
        SCOPED_TRACE(c.result);
        if (!window_.GetHWND()) {
            mainWindowClosing.store(false);
            ASSERT_TRUE(window_.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 640, 400));
        }
        Config().silent = true;
        exitCode = 0;
        auto* task = new InstallTask;
        task->result = c.result;
        window_.SendMessage(WM_INSTALL_DONE, 0, reinterpret_cast<LPARAM>(task));
        Drain();
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_TRUE(mainWindowClosing.load());
        EXPECT_EQ(window_.GetHWND(), nullptr);
        Config().silent = false;
    }
}

}  // namespace
}  // namespace tarn
