// Test and benchmark helper: extracts a 7z archive into a folder the way the
// install worker does (through a held handle, with the installer's listener)
// and prints the outcome, the time the extraction took, the process's peak
// working set and its peak private memory (commit charge).
#include <windows.h>

#include <psapi.h>

#include <cstdio>

#include "install/install_protocol.h"
#include "install/payload.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: extract_payload ARCHIVE FOLDER\n");
        return 2;
    }
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);

    tarn::PayloadCopy copy;
    copy.path = argv[1];
    copy.file.reset(::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    tarn::installProgress.store(5.0f);
    tarn::PCallBack listener;
    const int result = tarn::ExtractPayload(copy, argv[2], listener);

    LARGE_INTEGER end;
    ::QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory));
    std::printf(
        "result=%d files=%zu folders=%zu progress=%.3f seconds=%.3f peak_working_set=%zu "
        "peak_private=%zu\n",
        result, tarn::ExtractedFiles().size(), tarn::ExtractedFolders().size(),
        static_cast<double>(tarn::installProgress.load()),
        static_cast<double>(end.QuadPart - start.QuadPart) /
            static_cast<double>(frequency.QuadPart),
        static_cast<size_t>(memory.PeakWorkingSetSize),
        static_cast<size_t>(memory.PeakPagefileUsage));
    return result;
}
