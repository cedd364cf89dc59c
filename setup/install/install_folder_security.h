// The installation folder's own access rules, given before anything is
// extracted into it: whoever made the folder, and whatever the folder above
// allows, only administrators may change what the elevated installer puts
// there.
#pragma once

#include <windows.h>

#include <string>

namespace tarn {

enum class InstallFolderSecurity {
    Set,
    NotKept,  // the file system keeps no access rules (FAT, some shares): not needed
    Refused,  // the system would not set them where they are kept
    Link,     // the folder is a junction or link: nothing may go through it
    Missing,
};

// Gives installDir the rules of Program Files (see kProgramFolderSddl),
// through a handle on the folder itself that follows no link. The system
// error of a failure is left in error.
InstallFolderSecurity ProtectInstallFolder(const std::wstring& installDir, DWORD& error);

// Whether the folder is a junction or link (a missing folder is none).
bool IsFolderLink(const std::wstring& installDir);

// Whether the installation may go on after ProtectInstallFolder.
bool InstallFolderIsUsable(InstallFolderSecurity security);

}  // namespace tarn
