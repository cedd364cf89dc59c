// The installation folder the main window proposes.
#pragma once

#include <string>

namespace tarn {

struct InstallDirProposal {
    // A silent run finds the product registered: it installs nothing.
    bool alreadyInstalledSilent = false;
    std::wstring folder;  // ends with a backslash
};

// The registered folder when there is one that passed the registered-folder
// guard (trusted); otherwise productDirName in the program-files folder,
// where the 64-bit package turns a reported "Program Files (x86)" into
// "Program Files". A silent run answers any registration, trusted or not:
// it touches nothing.
InstallDirProposal ProposeInstallDir(const std::wstring& registered, bool trusted,
                                     const std::wstring& programFiles, bool isX86Package,
                                     const std::wstring& productDirName, bool silent);

}  // namespace tarn
