#include "system/wininet_functions.h"

#include <string>

namespace tarn {
namespace {

HMODULE LoadFromSystem32() {
    HMODULE module = ::LoadLibraryExW(L"wininet.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // Windows 7 without KB2533623 does not know the flag: name the file by
    // its full path and let its own dependencies be looked for beside it.
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(system, length) + L"\\wininet.dll";
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <typename Fn>
void Find(HMODULE module, const char* name, Fn& function) {
    // Through a generic function pointer, as GCC's -Wcast-function-type
    // wants; the real signature is the declared one.
    function = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

WinInetFunctions Load() {
    WinInetFunctions f;
    HMODULE module = LoadFromSystem32();
    if (!module) return f;
    Find(module, "InternetOpenW", f.internetOpenW);
    Find(module, "InternetConnectW", f.internetConnectW);
    Find(module, "HttpOpenRequestW", f.httpOpenRequestW);
    Find(module, "HttpSendRequestW", f.httpSendRequestW);
    Find(module, "InternetCloseHandle", f.internetCloseHandle);
    return f;
}

}  // namespace

bool WinInetFunctions::complete() const {
    return internetOpenW && internetConnectW && httpOpenRequestW && httpSendRequestW &&
           internetCloseHandle;
}

const WinInetFunctions& WinInet() {
    // The module is never freed: handles from it may be closed up to the end
    // of the process.
    static const WinInetFunctions functions = Load();
    return functions;
}

void CloseInternetHandle(HINTERNET handle) {
    if (auto close = WinInet().internetCloseHandle) close(handle);
}

}  // namespace tarn
