#include "install/registered_folder_removal.h"

#include "install/folder_tree.h"
#include "system/processes.h"

namespace tarn {

bool DeleteRegisteredFolder(const std::wstring& folder, const ProtectedFolders& protectedFolders) {
    if (!IsRegisteredFolderSafeToClear(folder, protectedFolders)) return false;
    DeleteFolderTree(folder);
    return true;
}

bool EndAndDeleteRegisteredFolder(const std::wstring& folder,
                                  const ProtectedFolders& protectedFolders) {
    if (!IsRegisteredFolderSafeToClear(folder, protectedFolders)) return false;
    TerminateProcessesInFolder(folder);
    DeleteFolderTree(folder);
    return true;
}

}  // namespace tarn
