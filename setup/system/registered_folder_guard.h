// The check a folder named by the registry must pass before anything in it
// is deleted or ended. Per-user "AppPath" values can be written by any
// program of the user, while the installer runs elevated: a planted value
// must not turn it against the Windows folder or a user's documents.
#pragma once

#include <string>
#include <vector>

namespace tarn {

// Folders that are never cleared, as this machine names them.
struct ProtectedFolders {
    std::wstring windowsDir;                 // neither it nor anything inside it
    std::wstring usersRoot;                  // neither it nor a profile directly below it
    std::vector<std::wstring> exactFolders;  // Program Files, ProgramData, shell folders...
};
ProtectedFolders SystemProtectedFolders();

enum class FolderVerdict {
    Allowed,
    NotAbsoluteLocal,
    DriveRoot,
    WindowsFolder,
    ProtectedRoot,
    UserProfile,
    NotProductFolder,
};

// The path rules alone, for a path already in its full form.
FolderVerdict CheckFolderPath(const std::wstring& folder, const ProtectedFolders& protectedFolders);

// Path rules on the folder's full long form, and the folder must hold
// "TarnTools.exe" or this product's "Uninstall.xml".
FolderVerdict CheckRegisteredFolder(const std::wstring& folder,
                                    const ProtectedFolders& protectedFolders);
bool IsRegisteredFolderSafeToClear(
    const std::wstring& folder,
    const ProtectedFolders& protectedFolders = SystemProtectedFolders());

// The registered folder when it passes the same guard, for every other use
// (proposed, installed into, searched for running programs); otherwise
// empty, as if nothing were registered.
std::wstring TrustedRegisteredFolder(
    const std::wstring& folder,
    const ProtectedFolders& protectedFolders = SystemProtectedFolders());

}  // namespace tarn
