// The product's start-menu and desktop links, and the removal of the links of
// earlier product generations.
#pragma once

#include <optional>
#include <string>

#include "install/shell_access.h"
#include "text/language_bundle.h"

namespace tarn {

class InstallTransaction;

// Where the bundle's texts come from; tests pass a table of their own.
using TextLookup = std::wstring (*)(const std::wstring& id);

// Creates the folder displayName in the common programs folder with links to
// the launcher and the uninstaller of installDir; no uninstaller link when the
// bundle has no "UNINSTALL" text. Best effort: nothing is reported. COM must
// be initialised on the calling thread. With a transaction, the folder and
// links are journalled and links of the same names set aside first.
void CreateStartMenuShortcuts(const std::wstring& installDir,
                              const ShellAccess& shell = SystemShell(),
                              TextLookup text = LookupText,
                              InstallTransaction* transaction = nullptr);

// When the finish page is showing with its check box selected, puts a link to
// installDir's launcher on the common desktop and then removes a same-named
// link from the user's own desktop. Initialises COM for its own duration.
void CreateDesktopShortcut(const std::wstring& installDir, int shownPage, bool boxSelected,
                           const ShellAccess& shell = SystemShell(), TextLookup text = LookupText);

// Removes an earlier generation's links named baseName from the common
// desktop (unpinning it first), its start-menu folder folderName (baseName
// when none) for all users and the current user, and the quick-launch bar.
// Folders are removed only when empty. Best effort: nothing is reported.
void RemoveGenerationShortcuts(const std::wstring& baseName,
                               const std::optional<std::wstring>& folderName,
                               const ShellAccess& shell = SystemShell(),
                               TextLookup text = LookupText);

}  // namespace tarn
