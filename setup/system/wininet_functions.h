// The few WinINet functions the usage report needs, taken from System32's
// wininet.dll at run time: wininet.dll is no KnownDLL, so a static import
// would be resolved from the installer's own folder before the program can
// restrict its DLL search.
#pragma once

#include <windows.h>

#include <wininet.h>

namespace tarn {

struct WinInetFunctions {
    // decltype names the declared signatures without importing anything.
    decltype(&::InternetOpenW) internetOpenW = nullptr;
    decltype(&::InternetConnectW) internetConnectW = nullptr;
    decltype(&::HttpOpenRequestW) httpOpenRequestW = nullptr;
    decltype(&::HttpSendRequestW) httpSendRequestW = nullptr;
    decltype(&::InternetCloseHandle) internetCloseHandle = nullptr;

    // True when every function was found.
    [[nodiscard]] bool complete() const;
};

// Loaded on first use and kept to the end of the process; every member is
// null when wininet.dll cannot be loaded from System32.
const WinInetFunctions& WinInet();

// InternetCloseHandle through the table; UniqueInternet closes with it.
void CloseInternetHandle(HINTERNET handle);

}  // namespace tarn
