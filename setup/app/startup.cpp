#include "app/startup.h"

#include <cwchar>

#include "app/command_line.h"
#include "app/debug_privilege.h"
#include "app/installer_config.h"
#include "app/single_instance.h"
#include "app/skin_setup.h"
#include "install/install_transaction.h"
#include "kit/paint_manager.h"
#include "report/report_in_flight.h"
#include "system/handles.h"
#include "ui/main_window.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

// The usage report of a run that has just ended may still be leaving.
constexpr DWORD kReportWaitMs = 5000;

std::wstring WindowTitle(const std::wstring& displayName) {
    wchar_t title[128];
    std::swprintf(title, 128, L"%ls\u5b89\u88c5\u7a0b\u5e8f", displayName.c_str());
    return title;
}

// Creates the main window (a silent run starts installing while it is
// created) and runs the message loop until the window closes itself.
void RunMainWindow() {
    CWndMain window;
    const std::wstring title = WindowTitle(Config().displayName);
    if (!window.Create(nullptr, title.c_str(),
                       WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                       WS_EX_APPWINDOW | WS_EX_STATICEDGE, 0, 0, 640, 400)) {
        return;
    }
    window.ShowWindow(true, true);
    window.GetPaintManager().SetDPI(SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI()));
    window.CenterWindow();
    window.ShowWindow(!Config().silent, true);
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
    WaitForUsageReport(kReportWaitMs);
    // The kit's cached images hold COM objects: they go before COM does.
    kit::CPaintManagerUI::Shutdown();
    return exitCode;
}

}  // namespace tarn
