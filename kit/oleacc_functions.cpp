#include "kit/oleacc_functions.h"

#include <string>

namespace tarn::kit {
namespace {

OleaccFunctions Load() {
    OleaccFunctions functions;
    wchar_t system[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return functions;
    const std::wstring path = std::wstring(system, length) + L"\\oleacc.dll";
    // Kept for the life of the process: screen readers may hold objects the
    // library made until the very end.
    const HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return functions;
    functions.lresultFromObject = reinterpret_cast<decltype(&::LresultFromObject)>(
        reinterpret_cast<void*>(::GetProcAddress(module, "LresultFromObject")));
    functions.createStdAccessibleObject = reinterpret_cast<decltype(&::CreateStdAccessibleObject)>(
        reinterpret_cast<void*>(::GetProcAddress(module, "CreateStdAccessibleObject")));
    return functions;
}

}  // namespace

const OleaccFunctions& Oleacc() {
    static const OleaccFunctions functions = Load();
    return functions;
}

}  // namespace tarn::kit
