// Names and paths of the installer's shell links, decided without touching
// the system.
#pragma once

#include <string>

namespace tarn {

// ".lnk" for the 64-bit product, "x86.lnk" (no blank) for the 32-bit one.
std::wstring LinkSuffix(bool isX86Package);

// The launcher's link: the display name followed by the suffix.
std::wstring LauncherLinkName(const std::wstring& displayName, bool isX86Package);

// The uninstaller's link: the bundle's "UNINSTALL" text directly followed by
// the display name and the suffix.
std::wstring UninstallerLinkName(const std::wstring& uninstallText, const std::wstring& displayName,
                                 bool isX86Package);

// The target's folder up to and including its last backslash, else its last
// forward slash; empty when it has neither.
std::wstring LinkWorkingFolder(const std::wstring& target);

// The main window's page index that shows the finished installation.
inline constexpr int kFinishPageIndex = 2;

// The desktop link is wanted only when the finish page is showing and its
// check box is selected.
bool WantsDesktopShortcut(int shownPage, bool boxSelected);

}  // namespace tarn
