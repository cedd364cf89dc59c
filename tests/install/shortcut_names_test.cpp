/*
 * Checks the functions that name the shortcut files, find a link's working folder and decide
 * whether a desktop link is wanted. They work on plain values, so no link or folder is made here;
 * the one outside input is the uninstall text, looked up in the test program's own resources.
 */
#include "install/shortcut_names.h"

#include <gtest/gtest.h>

#include "text/language_bundle.h"

namespace tarn {
namespace {

const std::wstring kDisplayName = L"\u9e70\u96bc\u52a9\u7406";

TEST(ShortcutNames, SuffixFollowsThePackageArchitecture) {
    // The flag appends x86 to the name, directly before the extension and without a blank.
    EXPECT_EQ(LauncherLinkName(kDisplayName, false), kDisplayName + L".lnk");
    EXPECT_EQ(LauncherLinkName(kDisplayName, true), kDisplayName + L"x86.lnk");
    EXPECT_EQ(UninstallerLinkName(L"Uninstall", kDisplayName, true),
              L"Uninstall" + kDisplayName + L"x86.lnk");
}

// The test program carries both bundles as its own "LANG" resources.
TEST(ShortcutNames, UninstallerNameJoinsBundleTextWithoutBlank) {
    const HMODULE self = ::GetModuleHandleW(nullptr);
    // The number selects the bundle: 0 yields the Chinese text and 1 the English one.
    LanguageBundle chinese(0, self);
    LanguageBundle english(1, self);
    EXPECT_EQ(UninstallerLinkName(chinese.Lookup(L"UNINSTALL"), kDisplayName, false),
              L"\u5378\u8f7d\u9e70\u96bc\u52a9\u7406.lnk");
    EXPECT_EQ(UninstallerLinkName(english.Lookup(L"UNINSTALL"), kDisplayName, false),
              L"Uninstall\u9e70\u96bc\u52a9\u7406.lnk");
}

TEST(ShortcutNames, WorkingFolderIsTheTargetsFolder) {
    struct Case {
        const wchar_t* target;
        const wchar_t* folder;
    };
    // The folder keeps its closing separator. A forward slash counts when the target has no
    // backslash at all, and a target with neither gives an empty folder.
    const Case cases[] = {
        {L"C:\\Program Files\\TarnTools9\\TarnLauncher.exe", L"C:\\Program Files\\TarnTools9\\"},
        {L"C:/tools/run.exe", L"C:/tools/"},
        // The last backslash wins even when a forward slash follows it.
        {L"C:\\a/b\\c/d.exe", L"C:\\a/b\\"},
        {L"run.exe", L""},
        {L"", L""},
        {L"C:\\", L"C:\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkWorkingFolder(c.target), c.folder) << c.target;
}

TEST(ShortcutNames, DesktopLinkOnlyFromTheFinishPageWithItsBoxSelected) {
    struct Case {
        int page;
        bool selected;
        bool wanted;
    };
    // Page 2 is the finish page. The rows for pages 0, 1 and 3 keep the box selected, so it is the
    // page alone that refuses them.
    const Case cases[] = {
        {2, true, true}, {2, false, false}, {1, true, false}, {0, true, false}, {3, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WantsDesktopShortcut(c.page, c.selected), c.wanted)
            << "page " << c.page << " selected " << c.selected;
    }
}

}  // namespace
}  // namespace tarn
