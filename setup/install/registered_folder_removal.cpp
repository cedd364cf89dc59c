/*
 * Deletes a folder taken from the registry, ends the programs running from it, or does both in one
 * call. Each function that changes something asks IsRegisteredFolderSafeToClear first and returns
 * false with nothing touched when it refuses. One of the deletions also takes a list of folders to
 * keep and compares full path forms against it.
 */
#include "install/registered_folder_removal.h"

#include "install/folder_tree.h"
#include "system/path_text.h"
#include "system/processes.h"

namespace tarn {
namespace {

std::wstring FullForm(const std::wstring& path) {
    wchar_t full[MAX_PATH] = {};
    const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means there is no usable text.
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return full;
}

}  // namespace

bool HoldsKeptFolder(const std::wstring& folder, const KeptFolders& kept) {
    const std::wstring outer = FullForm(folder);
    for (const std::wstring& inner : kept) {
        if (!inner.empty() && IsSameOrInsideFolder(outer, FullForm(inner))) return true;
    }
    return false;
}

bool DeleteRegisteredFolder(const std::wstring& folder, const KeptFolders& kept,
                            const ProtectedFolders& protectedFolders) {
    if (!IsRegisteredFolderSafeToClear(folder, protectedFolders)) return false;
    if (HoldsKeptFolder(folder, kept)) return false;
    DeleteFolderTree(folder);
    return true;
}

bool EndRegisteredFolderPrograms(const std::wstring& folder,
                                 const ProtectedFolders& protectedFolders) {
    if (!IsRegisteredFolderSafeToClear(folder, protectedFolders)) return false;
    TerminateProcessesInFolder(folder);
    return true;
}

bool EndAndDeleteRegisteredFolder(const std::wstring& folder,
                                  const ProtectedFolders& protectedFolders) {
    if (!IsRegisteredFolderSafeToClear(folder, protectedFolders)) return false;
    // Programs end first: Windows does not delete the executable of a running process.
    TerminateProcessesInFolder(folder);
    DeleteFolderTree(folder);
    return true;
}

}  // namespace tarn
