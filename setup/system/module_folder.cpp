#include "system/module_folder.h"

#include <array>

namespace tarn {

std::wstring ModuleFolder(HMODULE module) {
    std::array<wchar_t, MAX_PATH> path{};
    const DWORD length = ::GetModuleFileNameW(module, path.data(), MAX_PATH);
    // A cut path would name some other folder.
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring own(path.data(), length);
    return own.substr(0, own.find_last_of(L'\\') + 1);
}

}  // namespace tarn
