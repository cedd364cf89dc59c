#include "install/install_worker.h"

#include <process.h>

#include "app/installer_config.h"
#include "install/firewall.h"
#include "install/folder_tree.h"
#include "install/install_folder_security.h"
#include "install/install_protocol.h"
#include "install/install_transaction.h"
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
#include "system/work_folder.h"
#include "text/language_bundle.h"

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

bool Cancelled() {
    return installCancelRequested.load();
}

// "Uninstall.xml" under a temporary name first, then in place of the
// earlier one, which the transaction sets aside.
bool PlaceManifest(InstallTransaction& transaction, const std::wstring& installDir) {
    const std::wstring path = installDir + L"Uninstall.xml";
    const std::wstring part = path + L".tarn-part";
    DWORD error = ERROR_SUCCESS;
    if (!transaction.WillWriteTemporary(part) ||
        !WriteUninstallManifest(part, ExtractedFiles(), ExtractedFolders())) {
        return false;
    }
    return transaction.MakeRoomFor(path, error) && ::MoveFileExW(part.c_str(), path.c_str(), 0);
}

bool WriteRegistration(InstallTransaction& transaction, const std::wstring& installDir) {
    if (!transaction.WillWriteValues(AppKeyPlace(), AppKeyValueNames()) ||
        !transaction.WillWriteValues(UninstallKeyPlace(), UninstallKeyValueNames())) {
        return false;
    }
    UninstallInfo info = NewUninstallInfo();
    FillUninstallInfo(info, installDir);
    info.version = Config().version;
    return WriteAppKey(info) && WriteUninstallKey(info);
}

// Steps from the payload copy to the registration, as one transaction: the
// result decides the installation, and anything but success leaves the
// machine as it was.
int InstallPayload(InstallTask& task, HMODULE payloadModule, const std::wstring& workFolder) {
    installProgress.store(0.0f);
    InstallTransaction transaction;
    // Without its journal nothing could be undone: nothing is changed.
    // Refused before the transaction puts its backup folder inside.
    if (IsFolderLink(task.installDir)) return kExtractionFailed;
    if (!transaction.Begin(workFolder, task.installDir)) return kExtractionFailed;
    DWORD securityError = ERROR_SUCCESS;
    if (!InstallFolderIsUsable(ProtectInstallFolder(task.installDir, securityError))) {
        return kExtractionFailed;
    }
    if (Cancelled()) return kInstallCancelled;
    if (task.writeUserDataHandoff) {
        DWORD error = ERROR_SUCCESS;
        const std::wstring handoff = JoinPath(task.installDir, Config().userDataHandoffName);
        if (transaction.MakeRoomFor(handoff, error)) {
            WriteUserDataHandoff(task.installDir, task.userDataDir);
        }
    }
    {
        // Read in place from our own image, which no other program can
        // write: a copy on disk would only be one more thing to guard.
        AdvanceInstallProgress(5.0f);
        PCallBack listener;
        if (ExtractPayloadResource(payloadModule, task.installDir, listener, &transaction) != 0) {
            return Cancelled() ? kInstallCancelled : kExtractionFailed;
        }
    }
    if (Cancelled()) return kInstallCancelled;
    if (!PlaceManifest(transaction, task.installDir)) return kManifestFailed;
    {
        ComScope com(COINIT_APARTMENTTHREADED);
        if (task.createMenuShortcuts) {
            AdvanceInstallProgress(5.0f);
            CreateStartMenuShortcuts(task.installDir, SystemShell(), LookupText, &transaction);
        }
    }
    if (Cancelled()) return kInstallCancelled;
    AdvanceInstallProgress(5.0f);
    if (!WriteRegistration(transaction, task.installDir)) return kRegistrationFailed;
    if (Cancelled()) return kInstallCancelled;
    if (!transaction.Commit()) return kRegistrationFailed;
    return kInstallSucceeded;
}

// What no removal after the installation may take: the new installation
// and the user's data.
KeptFolders KeptBy(const InstallTask& task) {
    return {task.installDir, task.userDataDir};
}

void RemoveHandedOverGenerations(const InstallTask& task) {
    if (task.previousVersions.empty() || !Config().noUninstall) return;
    size_t count = 0;
    const GenerationRow* rows = RemovalOrder(count);
    for (size_t i = 0; i < count; ++i) {
        auto found = task.previousVersions.find(rows[i].key);
        if (found != task.previousVersions.end()) {
            (void)RemoveEarlierGeneration(rows[i], found->second, KeptBy(task));
        }
    }
}

// Data staged in this run, or left staged by an earlier run that did not
// succeed; empty when there is none.
std::wstring StagedUserData() {
    const std::wstring& staged = Config().userDataStagingDir;
    if (!staged.empty()) return staged;
    const std::wstring folder = RecordedStagingFolder();
    if (folder.empty()) return {};
    const std::wstring left = UserDataStagingFolder(folder);
    return PathExists(left) ? left : std::wstring();
}

void FinishInstallation(const InstallTask& task) {
    const InstallerConfig& config = Config();
    // The earlier folder goes only now that the new installation stands.
    if (!task.oldInstallDir.empty()) DeleteRegisteredFolder(task.oldInstallDir, KeptBy(task));
    RemoveHandedOverGenerations(task);
    installProgress.store(100.0f);
    PostInstallProgress();
    WriteSourceFile(task.installDir);
    const std::wstring airPlay = task.installDir + config.airPlayName + L".exe";
    if (FileExists(airPlay)) AddFirewallException(airPlay, config.airPlayName);
    const std::wstring staged = StagedUserData();
    if (!staged.empty()) {
        RestoreUserData(staged, task.installDir);
        // Restored once; staged data stays only while no installation has
        // taken it.
        DeleteFolderTree(staged);
        ForgetStagingFolder();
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
    // An installation that an earlier run left unfinished is undone before
    // anything else is touched.
    RecoverRecordedInstallation();
    const std::wstring workFolder = NewSetupWorkFolder();

    StopProductService();
    EndServicePrograms(task->installDir);
    if (!task->oldInstallDir.empty()) {
        EndRegisteredFolderPrograms(task->oldInstallDir);
    } else {
        TerminateProcessesInFolder(task->installDir);
    }

    const int result = InstallPayload(*task, payloadModule, workFolder);
    // The journal is gone after either outcome.
    ForgetSetupWorkFolder(workFolder);
    if (result == kInstallSucceeded) FinishInstallation(*task);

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
