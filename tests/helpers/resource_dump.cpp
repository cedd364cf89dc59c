// Test helper: copies one resource of a program ("7Z" 101, say) into a file,
// so tests can compare what the installer carries with its sources.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "system/resource_bytes.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) return 2;
    HMODULE module = ::LoadLibraryExW(argv[1], nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return 3;
    tarn::ResourceBytes bytes = tarn::FindResourceBytes(
        module, argv[2], static_cast<int>(std::wcstol(argv[3], nullptr, 10)));
    if (bytes.empty()) return 4;
    FILE* out = _wfopen(argv[4], L"wb");
    if (!out) return 5;
    const bool written = std::fwrite(bytes.data, 1, bytes.size, out) == bytes.size;
    return std::fclose(out) == 0 && written ? 0 : 6;
}
