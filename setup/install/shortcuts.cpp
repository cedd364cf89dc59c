#include "install/shortcuts.h"

#include <windows.h>

#include <shlobj.h>

#include "app/installer_config.h"
#include "install/folder_tree.h"
#include "install/install_transaction.h"
#include "install/shell_link.h"
#include "install/shortcut_names.h"
#include "system/file_presence.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {
namespace {

// Deletes an earlier generation's links in programs\menuName and then the
// folder itself, which the system removes only when nothing else is left.
void RemoveMenuFolder(const std::wstring& programs, const std::wstring& menuName,
                      const std::wstring& linkName, const std::wstring& uninstallLinkName) {
    if (programs.empty()) return;
    const std::wstring menu = JoinPath(programs, menuName);
    ::DeleteFileW(JoinPath(menu, linkName).c_str());
    ::DeleteFileW(JoinPath(menu, uninstallLinkName).c_str());
    ::RemoveDirectoryW(menu.c_str());
}

// A link made within a transaction: a link of that name is set aside first,
// and one that cannot be set aside is left as it is.
void CreateJournalledShortcut(const std::wstring& linkName, const std::wstring& target,
                              const std::wstring& folder, InstallTransaction* transaction) {
    DWORD error = ERROR_SUCCESS;
    if (transaction && !transaction->MakeRoomFor(JoinPath(folder, linkName), error)) return;
    CreateShortcut(linkName, target, std::wstring(), folder);
}

}  // namespace

void CreateStartMenuShortcuts(const std::wstring& installDir, const ShellAccess& shell,
                              TextLookup text, InstallTransaction* transaction) {
    const InstallerConfig& config = Config();
    const std::wstring programs = shell.SpecialFolder(CSIDL_COMMON_PROGRAMS);
    if (programs.empty()) return;
    const std::wstring menu = JoinPath(programs, config.displayName) + L"\\";
    DWORD error = ERROR_SUCCESS;
    if (transaction) {
        if (!transaction->CreateFolders(menu, error)) return;
    } else {
        CreateFolderTree(menu);
    }
    CreateJournalledShortcut(LauncherLinkName(config.displayName, config.isX86Package),
                             JoinPath(installDir, config.launcherExeName), menu, transaction);
    // Without its bundle text the uninstaller's link would take the launcher
    // link's name and replace it.
    const std::wstring uninstallText = text(L"UNINSTALL");
    if (uninstallText.empty()) return;
    CreateJournalledShortcut(
        UninstallerLinkName(uninstallText, config.displayName, config.isX86Package),
        JoinPath(installDir, config.uninstallerExeName), menu, transaction);
}

void CreateDesktopShortcut(const std::wstring& installDir, int shownPage, bool boxSelected,
                           const ShellAccess& shell, TextLookup text) {
    if (!WantsDesktopShortcut(shownPage, boxSelected)) return;
    ComScope com;
    const InstallerConfig& config = Config();
    const std::wstring linkName = LauncherLinkName(config.displayName, config.isX86Package);
    const std::wstring target = JoinPath(installDir, config.launcherExeName);
    const std::wstring common = shell.SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    const std::wstring own = shell.SpecialFolder(CSIDL_DESKTOP);

    // The user's own link is a duplicate only once the common one exists;
    // removing it before, or when the common link cannot be made, would leave
    // the user with no desktop link at all.
    if (common.empty()) return;
    if (!CreateShortcut(linkName, target, text(L"DESKTOP_SHORTCUT_COMMENT"), common)) return;
    if (!own.empty() && !SamePath(own, common)) {
        ::DeleteFileW(JoinPath(own, linkName).c_str());
    }
}

void RemoveGenerationShortcuts(const std::wstring& baseName,
                               const std::optional<std::wstring>& folderName,
                               const ShellAccess& shell, TextLookup text) {
    // An empty name would aim the deletions at the special folders themselves.
    if (baseName.empty()) return;
    const std::wstring menuName = folderName && !folderName->empty() ? *folderName : baseName;
    const std::wstring linkName = baseName + L".lnk";
    const std::wstring uninstallLinkName = text(L"UNINSTALL") + linkName;

    const std::wstring desktop = shell.SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    if (!desktop.empty()) {
        const std::wstring link = JoinPath(desktop, linkName);
        // The shell can unpin only through a link that is still there; for a
        // missing one it would have nothing to act on.
        if (PathExists(link)) shell.UnpinFromTaskbar(link);
        ::DeleteFileW(link.c_str());
    }
    RemoveMenuFolder(shell.SpecialFolder(CSIDL_COMMON_PROGRAMS), menuName, linkName,
                     uninstallLinkName);
    RemoveMenuFolder(shell.SpecialFolder(CSIDL_PROGRAMS), menuName, linkName, uninstallLinkName);

    const std::wstring appData = shell.SpecialFolder(CSIDL_APPDATA);
    if (!appData.empty()) {
        const std::wstring quickLaunch =
            JoinPath(appData, L"Microsoft\\Internet Explorer\\Quick Launch");
        ::DeleteFileW(JoinPath(quickLaunch, linkName).c_str());
    }
}

}  // namespace tarn
