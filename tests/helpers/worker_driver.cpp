// Test driver of the install worker: runs one real installation with a
// message-only window standing in for the main window, and prints every
// message the worker posts.
//   stamp <module in> <archive> <module out>   copy the module and give it
//                                              the archive as "7Z" 101
//   run <payload module> <install folder> [options]
//     --old <folder>         the task's oldInstallDir
//     --gen <key>=<folder>   an earlier generation handed to the worker
//     --nouninstall          run as with "/nouninstall"
//     --outcome <n>          the task's previousVersionOutcome
//     --no-menu              without program-menu shortcuts
//     --cancel-at <percent>  asks for a cancellation, as closing the window
//                            does, once the progress reaches percent
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/installer_config.h"
#include "install/install_protocol.h"
#include "install/install_worker.h"
#include "report/report_in_flight.h"
#include "support/scratch.h"

namespace {

using namespace tarn;

int Stamp(const wchar_t* in, const wchar_t* archive, const wchar_t* out) {
    if (!::CopyFileW(in, out, FALSE)) return 3;
    std::string bytes = testing_support::ReadFile(archive);
    HANDLE update = ::BeginUpdateResourceW(out, FALSE);
    if (!update) return 4;
    if (!::UpdateResourceW(update, L"7Z", MAKEINTRESOURCEW(101),
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), bytes.data(),
                           static_cast<DWORD>(bytes.size()))) {
        return 5;
    }
    return ::EndUpdateResourceW(update, FALSE) ? 0 : 6;
}

DWORD WINAPI Worker(void* parameter) {
    auto* arguments = static_cast<std::pair<InstallTask*, HMODULE>*>(parameter);
    RunInstallWorker(arguments->first, arguments->second);
    return 0;
}

int Run(int argc, wchar_t** argv) {
    HMODULE payload = ::LoadLibraryExW(argv[2], nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!payload) return 3;
    InstallerConfig& config = Config();
    config.productRegKey = SuffixedProductRegKey(L"TarnTools9", config.isX86Package);
    auto* task = new InstallTask;
    task->installDir = argv[3];
    config.installDir = task->installDir;
    unsigned cancelAt = 0;
    for (int i = 4; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--old" && i + 1 < argc) {
            task->oldInstallDir = argv[++i];
        } else if (option == L"--gen" && i + 1 < argc) {
            const std::wstring pair = argv[++i];
            const size_t equals = pair.find(L'=');
            task->previousVersions[pair.substr(0, equals)] = pair.substr(equals + 1);
        } else if (option == L"--nouninstall") {
            config.noUninstall = true;
        } else if (option == L"--outcome" && i + 1 < argc) {
            task->previousVersionOutcome = _wtoi(argv[++i]);
        } else if (option == L"--cancel-at" && i + 1 < argc) {
            cancelAt = static_cast<unsigned>(_wtoi(argv[++i]));
        } else if (option == L"--no-menu") {
            task->createMenuShortcuts = false;
        } else {
            return 2;
        }
    }

    HWND window = ::CreateWindowExW(0, L"STATIC", L"worker driver", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                    nullptr, nullptr, nullptr);
    if (!window) return 4;
    mainWindow.store(window);
    std::pair<InstallTask*, HMODULE> arguments(task, payload);
    HANDLE thread = ::CreateThread(nullptr, 0, Worker, &arguments, 0, nullptr);
    if (!thread) return 5;

    MSG message;
    int result = 1;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_INSTALL_PROGRESS) {
            std::printf("progress %u\n", static_cast<unsigned>(message.wParam));
            if (cancelAt != 0 && message.wParam >= cancelAt) installCancelRequested.store(true);
        } else if (message.message == WM_INSTALL_DONE) {
            auto* done = reinterpret_cast<InstallTask*>(message.lParam);
            std::printf("done result=%d\n", done->result);
            result = 0;
            delete done;
            break;
        }
    }
    std::fflush(stdout);
    // The report follows the completion message; the process may wait for
    // it briefly, as the installer does when it ends.
    std::printf("report waited=%d\n", WaitForUsageReport(5000) ? 1 : 0);
    std::fflush(stdout);
    // Ending the process while the worker still tears down its WinINet
    // handles has crashed Wine's own loader now and then; a driver has no
    // reason to race that, so it lets the thread finish first.
    if (::WaitForSingleObject(thread, 30000) != WAIT_OBJECT_0) result = 6;
    ::CloseHandle(thread);
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"stamp" && argc == 5) return Stamp(argv[2], argv[3], argv[4]);
    if (command == L"run" && argc >= 4) return Run(argc, argv);
    return 2;
}
