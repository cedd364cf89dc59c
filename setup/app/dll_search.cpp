/*
 * Looks the restricting function up at run time, so the program still starts where kernel32 lacks
 * that export.
 */
#include "app/dll_search.h"

#include <windows.h>

namespace tarn {

bool RestrictDllSearchToSystem32() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // This handle adds no reference to the module, so none is released.
    HMODULE kernel = ::GetModuleHandleW(L"kernel32");
    auto setDefault =
        kernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void (*)()>(
                     ::GetProcAddress(kernel, "SetDefaultDllDirectories")))
               : nullptr;
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
    ::SetDllDirectoryW(L"");
    return false;
}

}  // namespace tarn
