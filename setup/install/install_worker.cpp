#include "install/install_worker.h"

#include <process.h>

#include "app/installer_config.h"
#include "install/firewall.h"
#include "install/install_protocol.h"
#include "install/library_alias.h"
#include "install/payload.h"
#include "install/registered_folder_removal.h"
#include "install/registry.h"
#include "install/shortcuts.h"
#include "install/uninstall_manifest.h"
#include "install/user_data.h"
#include "report/report_in_flight.h"
#include "report/source_file.h"
#include "report/usage_report.h"
#include "system/earlier_generations.h"
#include "system/file_presence.h"
#include "system/handles.h"
#include "system/module_folder.h"
#include "system/path_text.h"
#include "system/processes.h"
#include "system/product_service.h"

namespace tarn {
namespace {

constexpr int kServicePasses = 3;
constexpr DWORD kServicePassDelayMs = 2000;
constexpr wchar_t kToolsService[] = L"TarnToolsService.exe";
constexpr wchar_t kService[] = L"TarnService.exe";

// The product's two service programs, ended until neither runs from the
// installation folder, for at most three passes.
void EndServicePrograms(const std::wstring& installDir) {
    const std::wstring folder = WithoutTrailingBackslash(installDir);
    const std::wstring toolsService = folder + L'\\' + kToolsService;
    const std::wstring service = folder + L'\\' + kService;
    const std::wstring besideInstaller = ModuleFolder() + kService;
    if (FileExists(besideInstaller)) TerminateRunningProgram(kService, besideInstaller);
    for (int pass = 0; pass < kServicePasses; ++pass) {
        DWORD id = 0;
        const bool toolsRunning = FindRunningProgram(kToolsService, toolsService, id);
        const bool serviceRunning = FindRunningProgram(kService, service, id);
        if (!toolsRunning && !serviceRunning) break;
        if (toolsRunning) TerminateRunningProgram(kToolsService, toolsService);
        if (serviceRunning) TerminateRunningProgram(kService, service);
        ::Sleep(kServicePassDelayMs);
    }
}

// Steps from the payload copy to the registration; the result decides the
// installation.
int InstallPayload(InstallTask& task, HMODULE payloadModule, const std::wstring& payloadPath) {
    const InstallerConfig& config = Config();
    ::DeleteFileW(payloadPath.c_str());
    installProgress.store(0.0f);
    {
        // Held until the extraction has read it: nobody may swap it meanwhile.
        PayloadCopy copy = WritePayloadCopy(payloadPath, payloadModule);
        if (!copy) return kPayloadCopyFailed;
        AdvanceInstallProgress(5.0f);
        PCallBack listener;
        if (ExtractPayload(copy, task.installDir, listener) != 0) return kExtractionFailed;
    }
    WriteUninstallManifest(task.installDir + L"Uninstall.xml", ExtractedFiles(),
                           ExtractedFolders());
    {
        ComScope com(COINIT_APARTMENTTHREADED);
        if (task.createMenuShortcuts) {
            AdvanceInstallProgress(5.0f);
            CreateStartMenuShortcuts(task.installDir);
        }
    }
    AdvanceInstallProgress(5.0f);
    UninstallInfo info = NewUninstallInfo();
    FillUninstallInfo(info, task.installDir);
    info.version = config.version;
    WriteAppKey(info);
    WriteUninstallKey(info);
    return kInstallSucceeded;
}

void RemoveHandedOverGenerations(const InstallTask& task) {
    if (task.previousVersions.empty() || !Config().noUninstall) return;
    size_t count = 0;
    const GenerationRow* rows = RemovalOrder(count);
    for (size_t i = 0; i < count; ++i) {
        auto found = task.previousVersions.find(rows[i].key);
        if (found != task.previousVersions.end()) {
            (void)RemoveEarlierGeneration(rows[i], found->second);
        }
    }
}

void FinishInstallation(const InstallTask& task, const std::wstring& payloadPath) {
    const InstallerConfig& config = Config();
    RemoveHandedOverGenerations(task);
    installProgress.store(100.0f);
    PostInstallProgress();
    ::DeleteFileW(payloadPath.c_str());
    WriteSourceFile(task.installDir);
    const std::wstring airPlay = task.installDir + config.airPlayName + L".exe";
    if (FileExists(airPlay)) AddFirewallException(airPlay, config.airPlayName);
    if (!config.userDataStagingDir.empty()) {
        RestoreUserData(config.userDataStagingDir, task.installDir);
    }
    if (!config.isX86Package) CreateLibraryAliases(false, task.installDir);
}

// The worker started by StartInstallWorker, and the event it sets once its
// installation (rollback included) is over; the window thread waits on them.
UniqueHandle& WorkerThreadHandle() {
    static UniqueHandle thread;
    return thread;
}

UniqueHandle& InstallationOverEvent() {
    static UniqueHandle event;
    return event;
}

unsigned __stdcall WorkerThread(void* task) {
    RunInstallWorker(static_cast<InstallTask*>(task), ::GetModuleHandleW(nullptr));
    return 0;
}

bool WaitFor(const UniqueHandle& handle, DWORD ms) {
    return !handle || ::WaitForSingleObject(handle.get(), ms) == WAIT_OBJECT_0;
}

}  // namespace

void RunInstallWorker(InstallTask* task, HMODULE payloadModule) {
    installProgress.store(0.0f);
    PostInstallProgress();
    const std::wstring payloadPath = SystemTempFolder() + Config().payloadTempName;

    StopProductService();
    EndServicePrograms(task->installDir);
    if (!task->oldInstallDir.empty()) {
        EndAndDeleteRegisteredFolder(task->oldInstallDir);
    } else {
        TerminateProcessesInFolder(task->installDir);
    }

    const int result = InstallPayload(*task, payloadModule, payloadPath);
    if (result == kInstallSucceeded) FinishInstallation(*task, payloadPath);

    task->result = result;
    if (InstallationOverEvent()) ::SetEvent(InstallationOverEvent().get());
    const int outcome = task->previousVersionOutcome;
    // Under way from before the completion message, so that the end of the
    // process can wait for the report that follows it.
    UsageReportInFlight reportInFlight;
    // From the post on, the task is the window's.
    PostToMainWindow(WM_INSTALL_DONE, 0, reinterpret_cast<LPARAM>(task));
    SendUsageReport(outcome, result == kInstallSucceeded, result);
}

bool StartInstallWorker(InstallTask* task) {
    InstallationOverEvent().reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!InstallationOverEvent()) return false;
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, WorkerThread, task, 0, nullptr);
    if (thread == 0) {
        InstallationOverEvent().reset();
        return false;
    }
    WorkerThreadHandle().reset(reinterpret_cast<HANDLE>(thread));
    return true;
}

bool WaitForInstallation(DWORD ms) {
    return WaitFor(InstallationOverEvent(), ms);
}

bool WaitForInstallWorker(DWORD ms) {
    return WaitFor(WorkerThreadHandle(), ms);
}

}  // namespace tarn
