// The real main window on the real skin: what it proposes, how it answers
// the workers' messages and its timers, and how a silent failure ends. Like
// the kit's window tests they need a display and skip without one.
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/installer_config.h"
#include "install/install_protocol.h"
#include "install/install_task.h"
#include "install/registry.h"
#include "kit/paint_manager.h"
#include "support/scratch.h"
#include "system/earlier_generations.h"
#include "system/handles.h"
#include "text/language_bundle.h"
#include "ui/earlier_generations_prompt.h"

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
        installCancelRequested.store(false);
        mainWindow.store(nullptr);
    }
    void Recreate() {
        if (window_.GetHWND()) return;
        mainWindowClosing.store(false);
        ASSERT_TRUE(window_.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 640, 400));
    }
    void Finish(int result) {
        auto* task = new InstallTask;
        task->result = result;
        window_.SendMessage(WM_INSTALL_DONE, 0, reinterpret_cast<LPARAM>(task));
        Drain();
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

TEST_F(MainWindow, BeforeAndAfterTheInstallationACloseRequestClosesAtOnce) {
    window_.SendMessage(WM_CLOSE);
    Drain();
    EXPECT_EQ(window_.GetHWND(), nullptr);
    EXPECT_TRUE(mainWindowClosing.load());

    Recreate();
    window_.SwitchToInstalling();
    exitCode = 0;
    Finish(kInstallSucceeded);
    ASSERT_NE(window_.GetHWND(), nullptr) << "the finished page went by itself";
    EXPECT_FALSE(mainWindowClosing.load());
    window_.SendMessage(WM_CLOSE);
    Drain();
    EXPECT_EQ(window_.GetHWND(), nullptr);
    EXPECT_TRUE(mainWindowClosing.load());
    EXPECT_FALSE(installCancelRequested.load());
    EXPECT_EQ(exitCode, 0);
}

TEST_F(MainWindow, ASilentRunClosedWhileInstallingCancelsAndStaysUntilTheWorkerEnds) {
    Config().silent = true;
    exitCode = 0;
    window_.SwitchToInstalling();
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        window_.SendMessage(WM_CLOSE);
        Drain();
        ASSERT_NE(window_.GetHWND(), nullptr);
        // The worker keeps posting until its completion message.
        EXPECT_FALSE(mainWindowClosing.load());
        EXPECT_TRUE(installCancelRequested.load());
    }
    EXPECT_EQ(Control(main_controls::kPercent)->GetText(),
              LookupText(L"MESSAGE_INSTALL_CANCELLING"));
    window_.SendMessage(WM_INSTALL_PROGRESS, 40, -1);
    EXPECT_EQ(Control(main_controls::kPercent)->GetText(),
              LookupText(L"MESSAGE_INSTALL_CANCELLING"));

    Finish(kInstallCancelled);
    EXPECT_EQ(window_.GetHWND(), nullptr);
    EXPECT_TRUE(mainWindowClosing.load());
    EXPECT_EQ(exitCode, -109);
}

// Only a session's end that goes ahead ends the process (from inside
// WM_ENDSESSION); here another program called it off, so the window, kept
// for WM_ENDSESSION, closes with what the installation ended with.
TEST_F(MainWindow, TheSessionsEndWhileInstallingCancelsTheInstallation) {
    EXPECT_EQ(window_.SendMessage(WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_FALSE(installCancelRequested.load()) << "cancelled before installing";
    window_.SendMessage(WM_ENDSESSION, FALSE, 0);
    ASSERT_NE(window_.GetHWND(), nullptr);

    struct Case {
        bool completionPosted;
        int exitCode;
    };
    // No completion at all stands for the cancellation asked for; one that
    // came too late says the installation is complete.
    for (const Case& c : {Case{false, -109}, Case{true, 0}}) {
        SCOPED_TRACE(c.completionPosted);
        Recreate();
        exitCode = 0;
        installCancelRequested.store(false);
        window_.SwitchToInstalling();
        if (c.completionPosted)
            window_.PostMessage(WM_INSTALL_DONE, 0, reinterpret_cast<LPARAM>(new InstallTask));
        EXPECT_EQ(window_.SendMessage(WM_QUERYENDSESSION, 0, 0), TRUE);
        EXPECT_TRUE(installCancelRequested.load());
        EXPECT_EQ(exitCode, c.exitCode);
        // The window waits for WM_ENDSESSION, whatever else arrives.
        Drain();
        ASSERT_NE(window_.GetHWND(), nullptr);
        EXPECT_FALSE(mainWindowClosing.load());
        window_.SendMessage(WM_ENDSESSION, FALSE, 0);
        Drain();
        EXPECT_EQ(window_.GetHWND(), nullptr);
        EXPECT_TRUE(mainWindowClosing.load());
        EXPECT_EQ(exitCode, c.exitCode);
    }
}

TEST_F(MainWindow, TheRemovalsAnswerIsKeptUntilTaken) {
    window_.SendMessage(WM_OLD_REMOVAL_DONE, 5, 0);
    EXPECT_EQ(window_.TakeRefusedGenerations(), 5u);
    EXPECT_EQ(window_.TakeRefusedGenerations(), 0u);
}

// What the boxes of the up-front removal showed, answered with their
// confirm button as a user would click it.
struct SeenBox {
    std::wstring tips1;
    std::wstring tips2;
};
std::vector<HWND> g_answered;
std::vector<SeenBox> g_seen;

BOOL CALLBACK AnswerBox(HWND box, LPARAM) {
    wchar_t name[64] = {};
    GetClassNameW(box, name, 64);
    if (std::wstring(name) != L"messagebox" || !IsWindowVisible(box)) return TRUE;
    for (HWND answered : g_answered) {
        if (answered == box) return TRUE;
    }
    auto* window = reinterpret_cast<kit::WindowImplBase*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    if (!window) return TRUE;
    kit::CPaintManagerUI& pm = window->GetPaintManager();
    kit::CControlUI* tips2 = pm.FindControl(L"txt_tips2");
    g_seen.push_back({pm.FindControl(L"txt_tips1")->GetText(),
                      tips2 && tips2->IsVisible() ? tips2->GetText() : L""});
    const RECT ok = pm.FindControl(L"btn_ok")->GetPos();
    const LPARAM at = MAKELPARAM((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(box, WM_LBUTTONUP, 0, at);
    g_answered.push_back(box);
    return TRUE;
}

void CALLBACK LookForBoxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0);
}

// Registers a generation for the current user as its own set-up would.
bool PlantAppPath(const std::wstring& keyName, const std::wstring& folder) {
    UniqueHkey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (L"Software\\" + keyName).c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const DWORD bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), L"AppPath", 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(folder.c_str()), bytes) == ERROR_SUCCESS;
}

TEST_F(MainWindow, AGenerationLeftInPlaceIsNamedInsteadOfTheSuccessBox) {
    const std::wstring v7Name = L"\u9e70\u96bc\u52a9\u74067.0";
    struct Case {
        bool keptInside;
        std::wstring tips1;
        std::wstring tips2;
    };
    const Case cases[] = {
        {false, LookupText(L"MESSAGE_UNINSTALL_SUCCESS"), L""},
        {true, LookupText(L"MESSAGE_UNINSTALL_REFUSED"), v7Name},
    };
    ASSERT_FALSE(cases[1].tips1.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptInside ? "kept folder inside" : "nothing kept inside");
        testing_support::ScratchFolder scratch;
        const std::wstring folder = scratch / L"gen7\\";
        testing_support::WriteFile(folder + L"TarnTools.exe", "program");
        ASSERT_TRUE(PlantAppPath(Config().gen7RegKey, folder));
        auto* edit = ControlAs<kit::CEditUI>(main_controls::kInstallPath, L"Edit");
        edit->SetText(c.keptInside ? folder + L"TarnTools9\\" : scratch / L"new\\");

        g_answered.clear();
        g_seen.clear();
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, &LookForBoxes);
        int outcome = -1;
        GenerationMap handedOver;
        const bool proceed = CheckEarlierGenerations(window_, outcome, handedOver);
        KillTimer(nullptr, timer);

        EXPECT_TRUE(proceed);
        EXPECT_EQ(outcome, 1);
        ASSERT_EQ(g_seen.size(), 2u) << "the option box and the removal's answer";
        EXPECT_EQ(g_seen[1].tips1, c.tips1);
        EXPECT_EQ(g_seen[1].tips2, c.tips2);
        EXPECT_EQ(testing_support::Exists(folder + L"TarnTools.exe"), c.keptInside);
        EXPECT_EQ(ReadAppPath(Config().gen7RegKey), c.keptInside ? folder : L"");
        DeleteAppKey(Config().gen7RegKey);
    }
}

}  // namespace
}  // namespace tarn
