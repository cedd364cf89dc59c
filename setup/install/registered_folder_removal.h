// Removal of an installation folder that the registry names: only a folder
// that passes the registered-folder guard is emptied, and only programs
// running from such a folder are ended.
#pragma once

#include <string>

#include "system/registered_folder_guard.h"

namespace tarn {

// Deletes the folder tree when the guard allows it. True when it did.
bool DeleteRegisteredFolder(const std::wstring& folder,
                            const ProtectedFolders& protectedFolders = SystemProtectedFolders());

// Ends every program running from the folder, then deletes the folder tree,
// when the guard allows it. True when it did.
bool EndAndDeleteRegisteredFolder(
    const std::wstring& folder,
    const ProtectedFolders& protectedFolders = SystemProtectedFolders());

}  // namespace tarn
