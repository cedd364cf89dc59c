// Test helper: holds a named mutex until its standard input closes, standing
// in for a running installer. Prints "held" once the mutex is ours.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, argv[1]);
    if (!mutex) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    ::CloseHandle(mutex);
    return 0;
}
