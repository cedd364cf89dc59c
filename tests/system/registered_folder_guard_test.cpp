/*
 * Checks the guard that decides whether a folder found in the registry may be treated as an
 * installation of the product. CheckFolderPath judges the path text against a set of protected
 * folders; CheckRegisteredFolder first resolves dots and then also wants to find the product in
 * the folder. The tests take the text rules with made-up folders, the product check with real
 * files in a scratch folder, and finally both together with the protected folders of the running
 * system.
 */
#include "system/registered_folder_guard.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::ScratchFolder;
using testing_support::WriteFile;

// Only text is judged here, so none of the folders has to exist.
TEST(RegisteredFolderGuard, PathRules) {
    ProtectedFolders folders;
    folders.windowsDir = L"C:\\Windows";
    folders.usersRoot = L"C:\\Users\\";
    // Entries appear with and without a trailing backslash because both spellings must match. The
    // empty entry must match nothing.
    folders.exactFolders = {L"C:\\Program Files", L"C:\\Program Files (x86)\\", L"C:\\ProgramData",
                            L"D:\\Profiles\\Ann\\Documents", L""};
    const std::pair<const wchar_t*, FolderVerdict> cases[] = {
        {L"C:\\Program Files\\TarnTools8\\", FolderVerdict::Allowed},
        {L"D:\\Tools\\TarnTools7", FolderVerdict::Allowed},
        {L"C:\\Users\\Ann\\Documents\\TarnTools8\\", FolderVerdict::Allowed},
        {L"C:\\", FolderVerdict::DriveRoot},
        {L"d:\\\\", FolderVerdict::DriveRoot},
        {L"C:\\Windows\\", FolderVerdict::WindowsFolder},
        {L"c:\\windows\\System32", FolderVerdict::WindowsFolder},
        {L"C:\\Windows Tools\\TarnTools8", FolderVerdict::Allowed},
        {L"C:\\Program Files\\", FolderVerdict::ProtectedRoot},
        {L"C:\\PROGRAM FILES (X86)", FolderVerdict::ProtectedRoot},
        {L"C:\\ProgramData\\", FolderVerdict::ProtectedRoot},
        {L"D:\\Profiles\\Ann\\Documents\\", FolderVerdict::ProtectedRoot},
        {L"C:\\Users\\", FolderVerdict::UserProfile},
        {L"C:\\Users\\Ann\\", FolderVerdict::UserProfile},
        {L"C:\\Users\\Public", FolderVerdict::UserProfile},
        {L"\\\\server\\share\\TarnTools8\\", FolderVerdict::NotAbsoluteLocal},
        {L"\\\\?\\C:\\Windows\\", FolderVerdict::NotAbsoluteLocal},
        {L"TarnTools8\\", FolderVerdict::NotAbsoluteLocal},
        {L"C:TarnTools8", FolderVerdict::NotAbsoluteLocal},
        {L"C:\\Program Files\\TarnTools8\\..\\..\\Windows", FolderVerdict::NotAbsoluteLocal},
        {L"", FolderVerdict::NotAbsoluteLocal},
    };
    for (const auto& [folder, verdict] : cases) {
        EXPECT_EQ(CheckFolderPath(folder, folders), verdict)
            << ::testing::PrintToString(std::wstring(folder));
    }
}

TEST(RegisteredFolderGuard, FolderMustHoldTheProduct) {
    ScratchFolder scratch;
    // With no protected folders set, the verdicts below depend on what each folder holds.
    const ProtectedFolders none;
    const std::wstring withProgram = scratch / L"with program\\";
    // Two bytes are enough: the guard does not need a complete program here.
    WriteFile(withProgram + L"TarnTools.exe", "MZ");
    const std::wstring withManifest = scratch / L"with manifest";
    WriteFile(withManifest + L"\\Uninstall.xml",
              "<Uninstall>\n\t<Internal>\n\t\t<File path=\"x\" />\n\t</Internal>\n</Uninstall>\n");
    // The file name alone is no proof; a manifest with another root element does not count.
    const std::wstring foreignManifest = scratch / L"foreign manifest\\";
    WriteFile(foreignManifest + L"Uninstall.xml", "<Other><Internal /></Other>");
    // A folder that bears the program's name must not pass for the program.
    const std::wstring programAsFolder = scratch / L"program as folder\\";
    ::CreateDirectoryW(programAsFolder.c_str(), nullptr);
    ::CreateDirectoryW((programAsFolder + L"TarnTools.exe").c_str(), nullptr);
    const std::wstring empty = scratch / L"empty\\";
    ::CreateDirectoryW(empty.c_str(), nullptr);

    EXPECT_EQ(CheckRegisteredFolder(withProgram, none), FolderVerdict::Allowed);
    EXPECT_EQ(CheckRegisteredFolder(withManifest, none), FolderVerdict::Allowed);
    EXPECT_EQ(CheckRegisteredFolder(foreignManifest, none), FolderVerdict::NotProductFolder);
    EXPECT_EQ(CheckRegisteredFolder(programAsFolder, none), FolderVerdict::NotProductFolder);
    EXPECT_EQ(CheckRegisteredFolder(empty, none), FolderVerdict::NotProductFolder);
    EXPECT_EQ(CheckRegisteredFolder(scratch / L"missing\\", none), FolderVerdict::NotProductFolder);
    // Dots are resolved before the rules apply.
    EXPECT_EQ(CheckRegisteredFolder(empty + L"..\\with program\\", none), FolderVerdict::Allowed);
}

TEST(RegisteredFolderGuard, ThisMachinesSystemFoldersAreRefusedEvenWithAPlantedProgram) {
    const ProtectedFolders folders = SystemProtectedFolders();
    // Without these two paths the rows below could not get their verdicts, so the test stops
    // before it writes into system folders.
    ASSERT_FALSE(folders.windowsDir.empty());
    ASSERT_FALSE(folders.usersRoot.empty());

    wchar_t profile[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
    const std::wstring profileDir = profile;
    // The Windows folder is refused with its subfolders, here temp. The profile falls under the
    // users root, while its Desktop is refused as a folder of its own.
    const std::pair<std::wstring, FolderVerdict> cases[] = {
        {L"C:\\windows\\", FolderVerdict::WindowsFolder},
        {L"C:\\windows\\temp\\", FolderVerdict::WindowsFolder},
        {profileDir + L"\\", FolderVerdict::UserProfile},
        {profileDir + L"\\Desktop\\", FolderVerdict::ProtectedRoot},
        // Both program-files folders and their common-files folders, which a
        // 32-bit process is told about under other names.
        {L"C:\\Program Files\\", FolderVerdict::ProtectedRoot},
        {L"C:\\Program Files (x86)\\", FolderVerdict::ProtectedRoot},
        {L"C:\\Program Files\\Common Files\\", FolderVerdict::ProtectedRoot},
        {L"C:\\Program Files (x86)\\Common Files\\", FolderVerdict::ProtectedRoot},
        {L"C:\\ProgramData", FolderVerdict::ProtectedRoot},
        {L"C:\\users\\Public\\", FolderVerdict::UserProfile},
        {L"C:\\", FolderVerdict::DriveRoot},
    };
    for (const auto& [folder, verdict] : cases) {
        // The C:\\ProgramData row has no trailing backslash, so one is added before the name.
        const std::wstring planted =
            folder + (folder.back() == L'\\' ? L"" : L"\\") + L"TarnTools.exe";
        // With the program in place the product check would be satisfied, so a refusal must come
        // from the path rules. The file stays until both calls are done.
        WriteFile(planted, "MZ");
        EXPECT_EQ(CheckRegisteredFolder(folder, folders), verdict)
            << ::testing::PrintToString(folder);
        // The yes-or-no form must refuse whatever the verdict refuses.
        EXPECT_FALSE(IsRegisteredFolderSafeToClear(folder, folders));
        ::DeleteFileW(planted.c_str());
    }
}

}  // namespace
}  // namespace tarn
