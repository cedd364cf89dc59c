// The record the install-start checks hand to the install worker, and that
// the worker hands back to the main window with WM_INSTALL_DONE.
#pragma once

#include <map>
#include <string>

namespace tarn {

// Worker results.
constexpr int kInstallSucceeded = 0;
constexpr int kPayloadCopyFailed = -1;
constexpr int kExtractionFailed = -3;
// "Uninstall.xml" could not be written.
constexpr int kManifestFailed = -4;
// The product key or the uninstall entry could not be written.
constexpr int kRegistrationFailed = -5;
// Stopped on request (closing the window, the end of the session).
constexpr int kInstallCancelled = -6;

struct InstallTask {
    bool createMenuShortcuts = true;
    std::wstring installDir;     // ends with a backslash
    std::wstring oldInstallDir;  // an earlier folder, removed once the installation succeeded
    std::wstring userDataDir;    // the chosen user-data folder; no removal may take it
    // The user-data hand-over file goes into installDir with the installation.
    bool writeUserDataHandoff = false;
    int previousVersionOutcome = 0;
    // "V8x86", "V8x64", "V7" to the registered folder; handed over only
    // with "/nouninstall".
    std::map<std::wstring, std::wstring> previousVersions;
    int result = kInstallSucceeded;
};

}  // namespace tarn
