#include "ui/run_start_checks.h"

#include <shlwapi.h>

#include <memory>

#include "app/installer_config.h"
#include "install/folder_tree.h"
#include "install/install_protocol.h"
#include "install/install_task.h"
#include "install/install_worker.h"
#include "install/registry.h"
#include "install/user_data.h"
#include "system/path_text.h"
#include "system/processes.h"
#include "system/registered_folder_guard.h"
#include "text/language_bundle.h"
#include "ui/earlier_generations_prompt.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/start_checks.h"

namespace tarn {
namespace {

constexpr int kConfirmed = 6;
constexpr int kSecondButton = 7;
constexpr UINT kQuestionTwoButtons = MB_ICONQUESTION | MB_YESNO;
constexpr UINT kWarningTwoButtons = MB_ICONWARNING | MB_YESNO;
constexpr UINT kWarningOneButton = MB_ICONWARNING | MB_OK;

// Bundle ids of one box; nullptr where the box has no such text.
struct BoxTexts {
    const wchar_t* confirm;
    const wchar_t* second;
    const wchar_t* secondLine;
    UINT flags;
};

int ShowCheckBox(const CWndMain& window, const std::wstring& firstLine, const BoxTexts& texts) {
    auto text = [](const wchar_t* id) { return id ? LookupText(id) : std::wstring(); };
    const std::wstring confirm = text(texts.confirm);
    const std::wstring second = text(texts.second);
    const std::wstring secondLine = text(texts.secondLine);
    const std::wstring caption = LookupText(L"MESSAGEBOX_CAPITON");
    return ShowMessageBox(texts.confirm ? confirm.c_str() : nullptr,
                          texts.second ? second.c_str() : nullptr, window.GetHWND(),
                          firstLine.c_str(), texts.secondLine ? secondLine.c_str() : nullptr,
                          caption.c_str(), texts.flags, nullptr);
}

int ShowWarning(const CWndMain& window, const std::wstring& firstLine) {
    return ShowCheckBox(window, firstLine, {L"BTN_OK", nullptr, nullptr, kWarningOneButton});
}

// The program running from folder, when the combined path fits a path
// buffer; a path that cannot be formed names no running program.
DWORD FindProgramIn(const std::wstring& folder, const std::wstring& program) {
    const std::wstring path = folder + program;
    DWORD processId = 0;
    if (path.size() >= kStartCheckPathChars) return 0;
    if (!FindRunningProgram(program, path, processId)) return 0;
    return processId;
}

// The product's own program from the proposed folder; false when the user
// would rather it kept running.
bool EndRunningProduct(const CWndMain& window) {
    const InstallerConfig& config = Config();
    const DWORD processId = FindProgramIn(config.installDir, config.mainExeName);
    if (processId == 0) return true;
    if (!config.silent) {
        const int answer =
            ShowCheckBox(window, LookupText(L"MESSAGEBOX_WARNING_RUNNING_TEXT"),
                         {L"BTN_CONTINUE", L"BTN_CANCEL_INST", nullptr, kQuestionTwoButtons});
        if (answer != kConfirmed) return false;
    }
    // A process that cannot be opened keeps running; the checks go on.
    (void)TerminateFoundProgram(processId);
    return true;
}

// A silent run cannot ask: it ends with code and the hidden window closes.
void EndSilentRun(CWndMain& window, int code) {
    exitCode = code;
    window.Close(0);
}

enum class FolderChoice { Target, Registered, Stop };

FolderChoice ChooseFolder(const CWndMain& window, std::wstring& target,
                          const std::wstring& registered) {
    const InstallerConfig& config = Config();
    if (registered.empty()) {
        target = CompleteWithProductDir(target, config.productDirName);
        return FolderChoice::Target;
    }
    const DWORD updater = FindProgramIn(registered, config.updaterExeName);
    if (updater != 0) (void)TerminateFoundProgram(updater);
    if (IsRegisteredFolder(target, registered) || config.silent) return FolderChoice::Registered;
    const int answer = ShowCheckBox(window, LookupText(L"MESSAGEBOX_NEW_LOCATION_TEXT"),
                                    {L"BTN_LOCATION", L"BTN_CANCEL",
                                     L"MESSAGEBOX_NEW_LOCATION_WARNING_TEXT", kWarningTwoButtons});
    if (answer == kSecondButton) return FolderChoice::Registered;
    if (answer != kConfirmed) return FolderChoice::Stop;
    target = CompleteWithProductDir(target, config.productDirName);
    return FolderChoice::Target;
}

bool CreateTargetFolder(CWndMain& window, const std::wstring& target) {
    ::SetLastError(ERROR_SUCCESS);
    const FolderTreeResult created = CreateFolderTree(target);
    const DWORD error = ::GetLastError();
    if (!FolderCreationFailed(created.status == FolderTreeResult::Status::Made, error)) {
        return true;
    }
    if (Config().silent) {
        EndSilentRun(window, exit_codes::kBadTargetFolder);
    } else {
        ShowWarning(window, CreateFailureText(LookupText(L"MESSAGEBOX_INVALID_DIR_TEXT"), error));
    }
    return false;
}

bool EnoughFreeSpace(CWndMain& window, const std::wstring& target) {
    ULARGE_INTEGER totalFree = {};
    const std::wstring root = FreeSpaceRoot(target);
    if (!::GetDiskFreeSpaceExW(root.c_str(), nullptr, nullptr, &totalFree)) return true;
    if (HasEnoughFreeSpace(totalFree.QuadPart)) return true;
    if (Config().silent) {
        EndSilentRun(window, exit_codes::kLowDiskSpace);
    } else {
        ShowWarning(window, LookupText(L"MESSAGEBOX_LOW_SPACE_TEXT"));
    }
    return false;
}

bool UsableUserDataFolder(CWndMain& window, const std::wstring& text) {
    const bool exists = ::PathFileExistsW(text.c_str()) != FALSE;
    const DWORD probeError = exists ? ERROR_SUCCESS : ::GetLastError();
    if (IsUsableUserDataText(text, exists, probeError)) return true;
    if (Config().silent) {
        EndSilentRun(window, exit_codes::kNotPossible);
    } else {
        ShowWarning(window, LookupText(L"MESSAGEBOX_USERDATA_PATH_ERROR_TEXT"));
    }
    return false;
}

// The outermost folder of path that does not exist yet; empty when all do.
std::wstring FirstMissingFolder(const std::wstring& path) {
    std::wstring missing;
    std::wstring folder = WithoutTrailingBackslash(path);
    while (!folder.empty() && ::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        missing = folder;
        const size_t split = folder.find_last_of(L'\\');
        if (split == std::wstring::npos) break;
        folder = folder.substr(0, split);
    }
    return missing;
}

// Removes path and its parents up to and including outermost, each only
// while it is empty.
void RemoveFoldersUpTo(const std::wstring& path, const std::wstring& outermost) {
    if (outermost.empty()) return;
    std::wstring folder = WithoutTrailingBackslash(path);
    while (folder.size() >= outermost.size() && ::RemoveDirectoryW(folder.c_str())) {
        if (SamePath(folder, outermost)) return;
        folder = folder.substr(0, folder.find_last_of(L'\\'));
    }
}

}  // namespace

void RunStartChecks(CWndMain& window) {
    InstallerConfig& config = Config();
    if (!EndRunningProduct(window)) return;

    auto task = std::make_unique<InstallTask>();
    if (!CheckEarlierGenerations(window, task->previousVersionOutcome, task->previousVersions)) {
        return;
    }
    // A registration that fails the guard is neither used nor searched.
    const std::wstring registered = TrustedRegisteredFolder(ReadAppPath(config.productRegKey));

    std::wstring target = NormalizeTargetFolder(window.InstallPathText());
    if (!IsUsableTargetFolder(target)) {
        if (config.silent) {
            EndSilentRun(window, exit_codes::kBadTargetFolder);
        } else {
            ShowCheckBox(window, LookupText(L"MESSAGEBOX_INVALID_DIR_TEXT"),
                         {L"BTN_OK", nullptr, L"", kWarningOneButton});
        }
        return;
    }
    const FolderChoice choice = ChooseFolder(window, target, registered);
    if (choice == FolderChoice::Stop) return;
    // Made even when the registered folder is going to be used, to check
    // it; what was made goes again, so that the installation makes it
    // itself and takes it away if it fails.
    const std::wstring firstMissing = FirstMissingFolder(target);
    if (!CreateTargetFolder(window, target)) return;
    const bool enoughSpace = EnoughFreeSpace(window, target);
    RemoveFoldersUpTo(target, firstMissing);
    if (!enoughSpace) return;
    const std::wstring dataText = window.DataPathText();
    if (!UsableUserDataFolder(window, dataText)) return;

    task->createMenuShortcuts = true;
    task->result = kInstallSucceeded;
    if (choice == FolderChoice::Registered) {
        task->installDir = registered;
        config.installDir = registered;
    } else {
        // The product keeps the folder the user typed; only the hand-over
        // file, which the worker writes with the installation, carries the
        // completed one.
        task->userDataDir = CompleteWithProductDir(dataText, config.productDirName);
        task->writeUserDataHandoff = true;
        task->installDir = target;
        task->oldInstallDir = registered;
        config.installDir = target;
    }

    InstallTask* handed = task.release();
    if (!StartInstallWorker(handed)) {
        // Without a worker the window still needs its finish message.
        handed->result = kPayloadCopyFailed;
        ::PostMessageW(window.GetHWND(), WM_INSTALL_DONE, 0, reinterpret_cast<LPARAM>(handed));
    }
    window.SwitchToInstalling();
}

}  // namespace tarn
