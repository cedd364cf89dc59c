// Removal of an installation folder that the registry names: only a folder
// that passes the registered-folder guard is emptied, and only programs
// running from such a folder are ended.
#pragma once

#include <string>
#include <vector>

#include "system/registered_folder_guard.h"

namespace tarn {

// Folders that must outlive a removal: the new installation folder and the
// chosen user-data folder. A registered folder holding one is never deleted.
using KeptFolders = std::vector<std::wstring>;

// True when folder is one of kept or holds one of them (full forms compared).
bool HoldsKeptFolder(const std::wstring& folder, const KeptFolders& kept);

// Deletes the folder tree when the guard allows it and it holds no kept
// folder. True when it did.
bool DeleteRegisteredFolder(const std::wstring& folder, const KeptFolders& kept = {},
                            const ProtectedFolders& protectedFolders = SystemProtectedFolders());

// Ends every program running from the folder when the guard allows it. True
// when it did.
bool EndRegisteredFolderPrograms(
    const std::wstring& folder,
    const ProtectedFolders& protectedFolders = SystemProtectedFolders());

// Ends every program running from the folder, then deletes the folder tree,
// when the guard allows it. True when it did.
bool EndAndDeleteRegisteredFolder(
    const std::wstring& folder,
    const ProtectedFolders& protectedFolders = SystemProtectedFolders());

}  // namespace tarn
