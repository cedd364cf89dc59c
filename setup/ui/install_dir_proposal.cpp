/*
 * Picks the folder to propose: a trusted registered one unchanged, otherwise one built from the
 * program-files folder and the product's name.
 */
#include "ui/install_dir_proposal.h"

namespace tarn {

InstallDirProposal ProposeInstallDir(const std::wstring& registered, bool trusted,
                                     const std::wstring& programFiles, bool isX86Package,
                                     const std::wstring& productDirName, bool silent) {
    InstallDirProposal proposal;
    proposal.alreadyInstalledSilent = silent && !registered.empty();
    if (!registered.empty() && trusted) {
        proposal.folder = registered;
        return proposal;
    }
    std::wstring base = programFiles;
    static const std::wstring x86Folder = L"Program Files (x86)";
    // The search runs from the end, and the cut drops whatever follows the match: "C:\Program
    // Files (x86)" is cut to "C:\" and becomes "C:\Program Files".
    const size_t x86 = base.rfind(x86Folder);
    // A 32-bit view of a 64-bit system reports the 32-bit program folder.
    if (!isX86Package && x86 != std::wstring::npos) base = base.substr(0, x86) + L"Program Files";
    proposal.folder = base + L"\\" + productDirName + L"\\";
    return proposal;
}

}  // namespace tarn
