#include "app/startup.h"

#include <cwchar>
#include <optional>

#include "app/command_line.h"
#include "app/debug_privilege.h"
#include "app/install_result.h"
#include "app/installer_config.h"
#include "app/process_end.h"
#include "app/single_instance.h"
#include "app/skin_setup.h"
#include "install/install_protocol.h"
#include "install/install_transaction.h"
#include "install/install_worker.h"
#include "kit/paint_manager.h"
#include "system/handles.h"
#include "ui/main_window.h"
#include "ui/main_window_rules.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyWindow(h); }
};
using UniqueWindow = UniqueOwner<WindowTraits>;

std::wstring WindowTitle(const std::wstring& displayName) {
    wchar_t title[128];
    std::swprintf(title, 128, L"%ls\u5b89\u88c5\u7a0b\u5e8f", displayName.c_str());
    return title;
}

// The result of a worker that the main window's initialisation started
// although the window itself could not be created (Wine without a display
// delivers WM_CREATE, then fails the creation). A message-only window, which
// needs no display, takes the worker's messages in its place.
std::optional<int> ResultWithoutWindow() {
    UniqueWindow receiver(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            nullptr, nullptr));
    if (!receiver) {
        (void)WaitForInstallation(INFINITE);
        return std::nullopt;
    }
    mainWindow.store(receiver.get());
    // Unbounded: every step of the installation and its rollback is.
    std::optional<int> result = TakeInstallResult(receiver.get(), INFINITE);
    mainWindow.store(nullptr);
    return result;
}

// Creates the main window (a silent run starts installing while it is
// created) and runs the message loop until the window closes itself.
void RunMainWindow() {
    CWndMain window;
    const std::wstring title = WindowTitle(Config().displayName);
    // A silent run never shows its window, not even for a moment: run by a
    // deployment tool on someone's desktop, a window flashing up and away is
    // a fault. Under Wine without a window manager, hiding a shown window
    // also waits two seconds for the X server.
    const bool silent = Config().silent;
    const DWORD visible = silent ? 0 : WS_VISIBLE;
    if (!window.Create(nullptr, title.c_str(),
                       visible | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                       WS_EX_APPWINDOW | WS_EX_STATICEDGE, 0, 0, 640, 400)) {
        // No window, no success: only an installation that really ran may
        // end this run with 0.
        const bool started = window.InstallationStarted();
        const std::optional<int> result = started ? ResultWithoutWindow() : std::nullopt;
        exitCode = ExitCodeWithoutWindow(started, result, exitCode);
        return;
    }
    if (!silent) window.ShowWindow(true, true);
    window.GetPaintManager().SetDPI(SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI()));
    window.CenterWindow();
    if (!silent) window.ShowWindow(true, true);
    kit::CPaintManagerUI::MessageLoop();
}

}  // namespace

int RunInstaller(HINSTANCE instance) {
    UniqueHandle instanceMutex = AcquireSingleInstance();
    if (!instanceMutex) return exit_codes::kAnotherInstance;

    // Scopes end in reverse order: OLE, then COM, then the mutex.
    ComScope com(COINIT_APARTMENTTHREADED);
    if (!com.ok()) return exitCode;
    OleScope ole;
    kit::CPaintManagerUI::SetInstance(instance);

    // An installation that an earlier run left half done (the process ended,
    // the machine stopped) is undone before anything looks at the machine.
    RecoverRecordedInstallation();

    ParseCommandLine(SplitCommandLine(::GetCommandLineW()), Config());
    SetUpSkin(instance);

    EnableDebugPrivilege();
    RunMainWindow();
    // The process never ends in the middle of an installation or of its
    // rollback; the engine bounds each of their steps, so this wait ends.
    (void)WaitForInstallation(INFINITE);
    // The worker thread ends once its usage report has left.
    const bool workerEnded = WaitForInstallWorker(kUsageReportWaitMs);
    // The kit's cached images hold COM objects: they go before COM does.
    kit::CPaintManagerUI::Shutdown();
    // A report stuck in WinINet keeps its thread: returning would run the
    // static destructors and library detach code under it.
    if (!workerEnded) EndProcessNow(exitCode);
    return exitCode;
}

}  // namespace tarn
