/*
 * Runs the creation and removal of the installer's shortcuts with real link files, while a fake
 * shell redirects the special folders into a scratch tree. A test fills the fake's folder map,
 * calls the function with the install folder and, where it matters, a text lookup, then reads the
 * links back or checks which files are left. The fake also records taskbar unpin requests, so
 * their order relative to the deletion can be checked. The package flag lives in the shared
 * Config(), which the fixture restores after each test.
 */
#include "install/shortcuts.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <map>
#include <thread>
#include <vector>

#include "app/installer_config.h"
#include "support/link_reader.h"
#include "support/scratch.h"
#include "system/handles.h"

namespace tarn {
namespace {

using testing_links::ReadLink;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

const std::wstring kDisplayName = L"\u9e70\u96bc\u52a9\u7406";
const std::wstring kLinkName = kDisplayName + L".lnk";

// Special folders pointed at scratch folders; unpin requests are recorded
// with whether the link was still there when asked.
class FakeShell : public ShellAccess {
public:
    // A folder the test has not entered comes back as an empty string, which is how these tests
    // express a special folder that cannot be resolved.
    std::wstring SpecialFolder(int csidl) const override {
        auto found = folders.find(csidl);
        return found == folders.end() ? std::wstring() : found->second;
    }
    void UnpinFromTaskbar(const std::wstring& linkPath) const override {
        unpinned.push_back(linkPath);
        presentWhenUnpinned.push_back(Exists(linkPath));
    }

    std::map<int, std::wstring> folders;
    // Both lists grow together, so the same index in each describes one request. They are mutable
    // because the overridden method is const.
    mutable std::vector<std::wstring> unpinned;
    mutable std::vector<bool> presentWhenUnpinned;
};

// Gives each test COM, an install folder with both programs in it, and a fake shell that knows no
// folders yet. A test must enter the folders it needs before it calls the code.
class ShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(com_.ok());
        WriteFile(installDir_ + L"TarnLauncher.exe", "MZ");
        WriteFile(installDir_ + L"Uninstall.exe", "MZ");
    }
    // Config() outlives the test, so a flag left set would rename the links expected by the tests
    // that run later.
    void TearDown() override { Config().isX86Package = savedX86_; }

    // A folder of the scratch tree, made unless told otherwise.
    std::wstring Folder(const std::wstring& name, bool make = true) {
        const std::wstring path = scratch_ / name;
        // CreateDirectoryW makes one level, so a nested folder needs its parent made by an earlier
        // call. The result is ignored.
        if (make) ::CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }

    ComScope com_;
    ScratchFolder scratch_;
    // Ends with a backslash because program names are appended to it directly, and because the
    // links' working folder is compared with it as it stands.
    const std::wstring installDir_ = scratch_ / L"TarnTools9\\";
    FakeShell shell_;
    // Read while the fixture is being built, before a test body can change the flag.
    bool savedX86_ = Config().isX86Package;
};

// A text lookup that finds nothing, whatever it is asked for.
std::wstring NoText(const std::wstring&) {
    return {};
}

TEST_F(ShortcutsTest, StartMenuFolderIsMadeWithBothLinks) {
    // Two levels of the programs folder are missing as well.
    shell_.folders[CSIDL_COMMON_PROGRAMS] = Folder(L"Start Menu", false) + L"\\Programs";
    CreateStartMenuShortcuts(installDir_, shell_);

    const std::wstring menu = shell_.folders[CSIDL_COMMON_PROGRAMS] + L"\\" + kDisplayName + L"\\";
    const auto launcher = ReadLink(menu + kLinkName);
    ASSERT_TRUE(launcher.loaded);
    EXPECT_EQ(launcher.target, installDir_ + L"TarnLauncher.exe");
    EXPECT_EQ(launcher.workingFolder, installDir_);
    EXPECT_EQ(launcher.description, L"");
    EXPECT_EQ(launcher.showCommand, SW_SHOWNORMAL);

    // The uninstaller's name takes the Chinese bundle text the test program carries.
    const auto uninstaller = ReadLink(menu + L"\u5378\u8f7d" + kLinkName);
    ASSERT_TRUE(uninstaller.loaded);
    EXPECT_EQ(uninstaller.target, installDir_ + L"Uninstall.exe");
    EXPECT_EQ(uninstaller.workingFolder, installDir_);
    EXPECT_EQ(uninstaller.showCommand, SW_SHOWNORMAL);
}

TEST_F(ShortcutsTest, ExistingStartMenuFolderIsReusedAndItsLinksReplaced) {
    const std::wstring programs = Folder(L"Programs");
    const std::wstring menu = Folder(L"Programs\\" + kDisplayName) + L"\\";
    WriteFile(menu + kLinkName, "stale");
    // An unrelated file shows that the folder is reused as it is and not emptied first.
    WriteFile(menu + L"notes.txt", "kept");
    shell_.folders[CSIDL_COMMON_PROGRAMS] = programs;
    CreateStartMenuShortcuts(installDir_, shell_);

    EXPECT_EQ(ReadLink(menu + kLinkName).target, installDir_ + L"TarnLauncher.exe");
    EXPECT_EQ(ReadFile(menu + L"notes.txt"), "kept");
}

TEST_F(ShortcutsTest, ThirtyTwoBitPackageNamesItsLinksX86) {
    Config().isX86Package = true;
    shell_.folders[CSIDL_COMMON_PROGRAMS] = Folder(L"Programs");
    CreateStartMenuShortcuts(installDir_, shell_,
                             [](const std::wstring&) { return std::wstring(L"Uninstall"); });
    const std::wstring menu = shell_.folders[CSIDL_COMMON_PROGRAMS] + L"\\" + kDisplayName + L"\\";
    EXPECT_TRUE(ReadLink(menu + kDisplayName + L"x86.lnk").loaded);
    EXPECT_TRUE(ReadLink(menu + L"Uninstall" + kDisplayName + L"x86.lnk").loaded);
    // The name without the suffix must be absent, otherwise the package would leave two launcher
    // links.
    EXPECT_FALSE(Exists(menu + kLinkName));
}

TEST_F(ShortcutsTest, MissingUninstallTextNeverReplacesTheLauncherLink) {
    shell_.folders[CSIDL_COMMON_PROGRAMS] = Folder(L"Programs");
    // With an empty uninstall text the uninstaller's link would be named from the display name and
    // .lnk alone, exactly the launcher's name. Written second, it would take the launcher link's
    // place, so the target is what gets checked.
    CreateStartMenuShortcuts(installDir_, shell_, NoText);
    const std::wstring menu = scratch_ / L"Programs\\" + kDisplayName;
    EXPECT_EQ(ReadLink(menu + L"\\" + kLinkName).target, installDir_ + L"TarnLauncher.exe");
}

TEST_F(ShortcutsTest, UnresolvedProgramsFolderMakesNothingAnywhere) {
    // Relative names would land in the current folder.
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    // The current folder belongs to the whole process. It is moved to the scratch folder so that a
    // stray relative link would show up there, and put back before the checks so that a failed one
    // cannot leave it changed.
    ASSERT_TRUE(::SetCurrentDirectoryW(scratch_.path().c_str()));
    CreateStartMenuShortcuts(installDir_, shell_);
    ::SetCurrentDirectoryW(previous);
    EXPECT_FALSE(Exists(scratch_ / kDisplayName));
    EXPECT_FALSE(Exists(scratch_ / kLinkName));
}

TEST_F(ShortcutsTest, DesktopLinkFollowsThePageAndBoxAndReplacesTheUsersOwn) {
    struct Case {
        const char* what;
        int page;
        bool selected;
        // kUnresolved means the shell returns an empty path; kMissing means it returns a path
        // whose folder does not exist on disk.
        enum { kResolved, kUnresolved, kMissing } common;
        bool made;
        bool ownKept;
    };
    // The last two columns are always opposites: the user's own link goes away exactly when the
    // common one has been made. Removing it in the other rows would leave the user without any
    // desktop link.
    const Case cases[] = {
        {"finish page, box selected", 2, true, Case::kResolved, true, false},
        {"box cleared", 2, false, Case::kResolved, false, true},
        {"progress page", 1, true, Case::kResolved, false, true},
        {"common desktop unresolved", 2, true, Case::kUnresolved, false, true},
        {"common desktop missing", 2, true, Case::kMissing, false, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Each row works in its own folder, row0 onwards, so a link made by one row cannot satisfy
        // the next.
        const std::wstring base = L"row" + std::to_wstring(row++);
        Folder(base);
        const std::wstring own = Folder(base + L"\\Desktop");
        const std::wstring common = Folder(base + L"\\Public", c.common != Case::kMissing);
        shell_.folders[CSIDL_DESKTOP] = own;
        // shell_ lives through all rows, so the entry of the previous row has to go or the
        // unresolved case would still find a folder.
        shell_.folders.erase(CSIDL_COMMON_DESKTOPDIRECTORY);
        if (c.common != Case::kUnresolved) shell_.folders[CSIDL_COMMON_DESKTOPDIRECTORY] = common;
        WriteFile(own + L"\\" + kLinkName, "own link");

        CreateDesktopShortcut(installDir_, c.page, c.selected, shell_);

        const auto made = ReadLink(common + L"\\" + kLinkName);
        EXPECT_EQ(made.loaded, c.made) << c.what;
        if (c.made) {
            EXPECT_EQ(made.target, installDir_ + L"TarnLauncher.exe") << c.what;
            EXPECT_EQ(made.workingFolder, installDir_) << c.what;
            // Neither bundle defines the description's text.
            EXPECT_EQ(made.description, L"") << c.what;
            EXPECT_EQ(made.showCommand, SW_SHOWNORMAL) << c.what;
        }
        EXPECT_EQ(Exists(own + L"\\" + kLinkName), c.ownKept) << c.what;
    }
}

TEST_F(ShortcutsTest, DesktopLinkSurvivesWhenBothDesktopsAreOneFolder) {
    const std::wstring desktop = Folder(L"Desktop");
    shell_.folders[CSIDL_COMMON_DESKTOPDIRECTORY] = desktop;
    // Same folder, spelled in another case.
    shell_.folders[CSIDL_DESKTOP] = scratch_ / L"DESKTOP";
    // Both desktops lead to the same file here. Deleting the user's own link after making the
    // common one would delete the new link, and a case-sensitive comparison of the two paths would
    // not notice that.
    CreateDesktopShortcut(installDir_, 2, true, shell_, NoText);
    EXPECT_TRUE(ReadLink(desktop + L"\\" + kLinkName).loaded);
}

TEST_F(ShortcutsTest, DesktopDescriptionComesFromTheBundle) {
    shell_.folders[CSIDL_COMMON_DESKTOPDIRECTORY] = Folder(L"Public");
    CreateDesktopShortcut(installDir_, 2, true, shell_, [](const std::wstring& id) {
        // Answers for one id and gives an empty text for any other, so the test also pins the id
        // that the code asks for.
        return std::wstring(id == L"DESKTOP_SHORTCUT_COMMENT" ? L"\u542f\u52a8\u9e70\u96bc" : L"");
    });
    EXPECT_EQ(ReadLink(scratch_ / L"Public\\" + kLinkName).description,
              L"\u542f\u52a8\u9e70\u96bc");
}

TEST_F(ShortcutsTest, DesktopLinkBringsItsOwnComAndReleasesIt) {
    shell_.folders[CSIDL_COMMON_DESKTOPDIRECTORY] = Folder(L"Public");
    // Starts with a value other than the expected one, so the check depends on the call inside the
    // thread. The new thread has not entered COM: the link can be made only if the function does
    // so itself, and the final query shows that it also left again.
    HRESULT afterwards = S_OK;
    std::thread([&] {
        CreateDesktopShortcut(installDir_, 2, true, shell_, NoText);
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        afterwards = ::CoGetApartmentType(&type, &qualifier);
    }).join();
    EXPECT_TRUE(ReadLink(scratch_ / L"Public\\" + kLinkName).loaded);
    EXPECT_EQ(afterwards, CO_E_NOTINITIALIZED);
}

TEST_F(ShortcutsTest, GenerationDesktopLinkIsUnpinnedWhileStillThereThenDeleted) {
    const std::wstring desktop = Folder(L"Public");
    shell_.folders[CSIDL_COMMON_DESKTOPDIRECTORY] = desktop;
    const std::wstring old = desktop + L"\\\u9e70\u96bc\u52a9\u74067.0.lnk";
    WriteFile(old, "old link");

    RemoveGenerationShortcuts(L"\u9e70\u96bc\u52a9\u74067.0", std::nullopt, shell_, NoText);
    EXPECT_FALSE(Exists(old));
    // Asserted and not just expected, because the next line reads element 0.
    ASSERT_EQ(shell_.unpinned, std::vector<std::wstring>{old});
    EXPECT_TRUE(shell_.presentWhenUnpinned[0]);

    // Nothing left to unpin on a second pass.
    RemoveGenerationShortcuts(L"\u9e70\u96bc\u52a9\u74067.0", std::nullopt, shell_, NoText);
    // The count stays at 1: with the link file gone, the second call must not send another
    // request.
    EXPECT_EQ(shell_.unpinned.size(), 1u);
}

TEST_F(ShortcutsTest, EmptyNamesNeverReachTheSpecialFoldersThemselves) {
    const std::wstring programs = Folder(L"Programs");
    const std::wstring userPrograms = Folder(L"UserPrograms");
    shell_.folders[CSIDL_COMMON_PROGRAMS] = programs;
    shell_.folders[CSIDL_PROGRAMS] = userPrograms;
    // The name .lnk is what an empty base name would produce once the extension is added. In the
    // same way, an empty folder name joined to a programs folder would point at that folder
    // itself.
    WriteFile(programs + L"\\.lnk", "x");

    // An empty base name removes nothing, not even the empty user folder.
    RemoveGenerationShortcuts(L"", std::nullopt, shell_, NoText);
    EXPECT_TRUE(Exists(programs + L"\\.lnk"));
    EXPECT_TRUE(Exists(userPrograms));

    // An empty folder name stands for none: the base name is the folder.
    Folder(L"Programs\\Old");
    WriteFile(programs + L"\\Old\\Old.lnk", "x");
    RemoveGenerationShortcuts(L"Old", std::wstring(), shell_, NoText);
    EXPECT_FALSE(Exists(programs + L"\\Old"));
    // This folder is empty, so even a plain directory removal aimed at it by mistake would
    // succeed. That makes it a sensitive check.
    EXPECT_TRUE(Exists(userPrograms));
}

}  // namespace
}  // namespace tarn
