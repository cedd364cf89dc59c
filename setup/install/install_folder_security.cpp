/*
 * Opens a folder through a handle that follows no link, turns away links and non-folders, and sets
 * the access rules through that same handle, so that the folder checked is the folder changed.
 * When the rules cannot be set, the file system's flags and the kind of drive decide whether that
 * is tolerated or counts as a refusal.
 */
#include "install/install_folder_security.h"

#include "install/verified_folders.h"
#include "system/folder_security.h"
#include "system/handles.h"
#include "system/late_bound.h"
#include "system/path_text.h"

namespace tarn {
namespace {

bool IsRemote(const std::wstring& folder) {
    if (folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\') return true;
    // Drive letters are looked up by their root, so C:\Apps\Tarn asks about C:\. Text without a
    // drive and something after it counts as local.
    if (folder.size() < 3 || folder[1] != L':') return false;
    return ::GetDriveTypeW(folder.substr(0, 2).append(L"\\").c_str()) == DRIVE_REMOTE;
}

DWORD FileSystemFlags(HANDLE folder) {
    const auto query = LateBound().getVolumeInformationByHandleW;
    DWORD flags = 0;
    // A failed query and a system without the function both give 0, the same as a file system that
    // reports no flags.
    if (!query || !query(folder, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) return 0;
    return flags;
}

// The folder, through a handle on itself that follows no link. Missing or
// Link when it is no plain folder.
InstallFolderSecurity OpenFolder(const std::wstring& folder, ACCESS_MASK access, UniqueFile& handle,
                                 DWORD& error) {
    // CreateFileW opens a directory only with backup semantics.
    handle.reset(::CreateFileW(folder.c_str(), access | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!handle || !::GetFileInformationByHandle(handle.get(), &info)) {
        error = ::GetLastError();
        return InstallFolderSecurity::Missing;
    }
    // The handle tells a junction on Windows; the name tells a Linux link
    // under Wine, which follows it even when asked not to.
    const DWORD named = ::GetFileAttributesW(folder.c_str());
    // A failed name lookup must add nothing: INVALID_FILE_ATTRIBUTES has all bits set and would
    // read as a link.
    const DWORD attributes = info.dwFileAttributes | (named == INVALID_FILE_ATTRIBUTES ? 0 : named);
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        error = kLinkOnTheWayError;
        return InstallFolderSecurity::Link;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ERROR_DIRECTORY;
        return InstallFolderSecurity::Missing;
    }
    return InstallFolderSecurity::Set;
}

}  // namespace

bool IsFolderLink(const std::wstring& installDir) {
    UniqueFile handle;
    DWORD error = ERROR_SUCCESS;
    // Access 0 leaves only FILE_READ_ATTRIBUTES, so asking needs no right to change the folder.
    return OpenFolder(WithoutTrailingBackslash(installDir), 0, handle, error) ==
           InstallFolderSecurity::Link;
}

InstallFolderSecurity ProtectInstallFolder(const std::wstring& installDir, DWORD& error) {
    error = ERROR_SUCCESS;
    const std::wstring folder = WithoutTrailingBackslash(installDir);
    UniqueFile handle;
    const InstallFolderSecurity opened =
        OpenFolder(folder, READ_CONTROL | WRITE_DAC | WRITE_OWNER, handle, error);
    // Set means no more here than that a plain folder was opened; its rules are still unchanged.
    if (opened != InstallFolderSecurity::Set) return opened;
    if (SetFolderSecurity(handle.get(), kProgramFolderSddl, error)) {
        return InstallFolderSecurity::Set;
    }
    return FolderSecurityIsRequired(FileSystemFlags(handle.get()), IsRemote(folder))
               ? InstallFolderSecurity::Refused
               : InstallFolderSecurity::NotKept;
}

bool InstallFolderIsUsable(InstallFolderSecurity security) {
    return security == InstallFolderSecurity::Set || security == InstallFolderSecurity::NotKept;
}

}  // namespace tarn
