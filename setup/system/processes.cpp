#include "system/processes.h"

#include <tlhelp32.h>

#include "system/handles.h"
#include "system/program_path.h"

namespace tarn {
namespace {

constexpr DWORD kTerminateAccess = SYNCHRONIZE | PROCESS_TERMINATE;

// The Win32 form of the process's program path, or an empty text.
std::wstring ImagePathOf(DWORD processId, const LateBoundFunctions& functions) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process || !functions.queryFullProcessImageNameW) return {};
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (!functions.queryFullProcessImageNameW(process.get(), 0, path, &length)) return {};
    return std::wstring(path, length);
}

}  // namespace

bool FindRunningProgram(const std::wstring& programName, const std::wstring& programPath,
                        DWORD& processId, const LateBoundFunctions& functions) {
    processId = 0;
    std::wstring wanted = programPath;
    NormalizeProgramPath(wanted);
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (!SameProgramName(entry.szExeFile, programName)) continue;
        std::wstring image = ImagePathOf(entry.th32ProcessID, functions);
        if (image.empty()) continue;
        NormalizeProgramPath(image);
        if (!SameProgramPath(image, wanted)) continue;
        processId = entry.th32ProcessID;
        return true;
    }
    return false;
}

bool TerminateAndWait(HANDLE process, DWORD waitMs) {
    // A refused request leaves the process running: waiting on it then could
    // last as long as the process does, for ever with an unlimited wait.
    if (!::TerminateProcess(process, kTerminatedExitCode)) return false;
    return ::WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
}

bool TerminateFoundProgram(DWORD processId) {
    UniqueHandle process(::OpenProcess(kTerminateAccess, FALSE, processId));
    if (!process) return false;
    return TerminateAndWait(process.get(), kProgramTerminationWaitMs);
}

bool TerminateRunningProgram(const std::wstring& programName, const std::wstring& programPath,
                             const LateBoundFunctions& functions) {
    DWORD processId = 0;
    if (!FindRunningProgram(programName, programPath, processId, functions) || processId == 0) {
        return true;
    }
    return TerminateFoundProgram(processId);
}

bool TerminateProcessesInFolder(const std::wstring& folder, const LateBoundFunctions& functions) {
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!::Process32FirstW(snapshot.get(), &entry)) return false;
    // The installer may itself have been started from the folder it clears
    // (an updater can run it from there); ending itself would end the
    // installation half done.
    const DWORD self = ::GetCurrentProcessId();
    do {
        if (entry.th32ProcessID == self) continue;
        // The image path, not the module list: a 32-bit installer gets no
        // module list of the 64-bit product's processes.
        const std::wstring image = ImagePathOf(entry.th32ProcessID, functions);
        if (image.empty() || !LiesDirectlyInFolder(folder, image)) continue;
        UniqueHandle process(::OpenProcess(kTerminateAccess, FALSE, entry.th32ProcessID));
        if (process) (void)TerminateAndWait(process.get(), kFolderTerminationWaitMs);
    } while (::Process32NextW(snapshot.get(), &entry));
    return true;
}

}  // namespace tarn
