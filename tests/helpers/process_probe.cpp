// Test helper: runs one process operation and prints its outcome.
//   find NAME PATH         found=1 pid=N
//   find-unbound NAME PATH the same, as on a Windows without the image query
//   terminate NAME PATH    result=1
//   terminate-unbound NAME PATH
//   refused NAME PATH      ends the found process through a handle without
//                          terminate rights: result=0 ms=N
//   folder FOLDER          result=1
//   folder-unbound FOLDER  the same, without the image query: ends nothing
//   service                result=0
//   pids PATH              pids=N,M: every process running the program file
//                          PATH (any capitals), by a process list of the
//                          probe's own rather than the code under test, so a
//                          test knows what runs before it ends anything
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "system/handles.h"
#include "system/processes.h"
#include "system/product_service.h"

namespace {

const tarn::LateBoundFunctions& Unbound() {
    static const tarn::LateBoundFunctions none;
    return none;
}

int Refused(const std::wstring& name, const std::wstring& path) {
    DWORD processId = 0;
    if (!tarn::FindRunningProgram(name, path, processId)) {
        std::printf("not found\n");
        return 1;
    }
    tarn::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) {
        std::printf("open failed %lu\n", ::GetLastError());
        return 1;
    }
    const ULONGLONG started = ::GetTickCount64();
    const bool ended = tarn::TerminateAndWait(process.get(), INFINITE);
    std::printf("result=%d ms=%llu\n", ended ? 1 : 0, ::GetTickCount64() - started);
    return 0;
}

int PrintPids(const std::wstring& path) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        std::printf("no process list %lu\n", ::GetLastError());
        return 1;
    }
    std::wstring pids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        tarn::UniqueHandle process(
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        wchar_t image[MAX_PATH * 2] = {};
        DWORD length = MAX_PATH * 2;
        if (!process || !::QueryFullProcessImageNameW(process.get(), 0, image, &length)) continue;
        if (_wcsicmp(image, path.c_str()) != 0) continue;
        if (!pids.empty()) pids += L',';
        pids += std::to_wstring(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    std::printf("pids=%ls\n", pids.c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace tarn;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"service") {
        std::printf("result=%d\n", StopProductService());
        return 0;
    }
    if (command == L"pids" && argc == 3) return PrintPids(argv[2]);
    if ((command == L"folder" || command == L"folder-unbound") && argc == 3) {
        const bool listed =
            TerminateProcessesInFolder(argv[2], command == L"folder" ? LateBound() : Unbound());
        std::printf("result=%d\n", listed ? 1 : 0);
        return 0;
    }
    if (argc != 4) return 2;
    const std::wstring name = argv[2];
    const std::wstring path = argv[3];
    if (command == L"find" || command == L"find-unbound") {
        DWORD processId = 0;
        const bool found =
            FindRunningProgram(name, path, processId, command == L"find" ? LateBound() : Unbound());
        std::printf("found=%d pid=%lu\n", found ? 1 : 0, processId);
        return 0;
    }
    if (command == L"terminate" || command == L"terminate-unbound") {
        const bool done =
            TerminateRunningProgram(name, path, command == L"terminate" ? LateBound() : Unbound());
        std::printf("result=%d\n", done ? 1 : 0);
        return 0;
    }
    if (command == L"refused") return Refused(name, path);
    return 2;
}
