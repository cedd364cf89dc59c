/*
 * Builds shortcut file names by plain concatenation, and decides a link's start folder and whether
 * a desktop shortcut is made.
 */
#include "install/shortcut_names.h"

namespace tarn {

std::wstring LinkSuffix(bool isX86Package) {
    return isX86Package ? L"x86.lnk" : L".lnk";
}

std::wstring LauncherLinkName(const std::wstring& displayName, bool isX86Package) {
    return displayName + LinkSuffix(isX86Package);
}

std::wstring UninstallerLinkName(const std::wstring& uninstallText, const std::wstring& displayName,
                                 bool isX86Package) {
    return uninstallText + displayName + LinkSuffix(isX86Package);
}

std::wstring LinkWorkingFolder(const std::wstring& target) {
    size_t end = target.rfind(L'\\');
    if (end == std::wstring::npos) end = target.rfind(L'/');
    return end == std::wstring::npos ? std::wstring() : target.substr(0, end + 1);
}

bool WantsDesktopShortcut(int shownPage, bool boxSelected) {
    return shownPage == kFinishPageIndex && boxSelected;
}

}  // namespace tarn
