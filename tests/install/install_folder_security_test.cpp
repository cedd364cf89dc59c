/*
 * Checks which outcomes of ProtectInstallFolder let an installation go on, and what it reports for
 * a folder, a missing path and a file. Set and NotKept are usable; the other three are not.
 */
#include "install/install_folder_security.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::ScratchFolder;
using testing_support::WriteFile;

TEST(InstallFolderSecurity, UsableOnlyWhereSetOrNotKept) {
    EXPECT_TRUE(InstallFolderIsUsable(InstallFolderSecurity::Set));
    EXPECT_TRUE(InstallFolderIsUsable(InstallFolderSecurity::NotKept));
    EXPECT_FALSE(InstallFolderIsUsable(InstallFolderSecurity::Refused));
    EXPECT_FALSE(InstallFolderIsUsable(InstallFolderSecurity::Link));
    EXPECT_FALSE(InstallFolderIsUsable(InstallFolderSecurity::Missing));
}

TEST(InstallFolderSecurity, AFolderGetsItsRulesAMissingOneOrAFileDoesNot) {
    ScratchFolder scratch;
    WriteFile(scratch / L"TarnTools9\\bin\\a.txt", "a");
    // Shared by the calls below, so their order matters: it must still be ERROR_SUCCESS after the
    // folder is protected, and the missing path then has to change it.
    DWORD error = ERROR_SUCCESS;
    EXPECT_EQ(ProtectInstallFolder(scratch / L"TarnTools9\\", error), InstallFolderSecurity::Set);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(ProtectInstallFolder(scratch / L"missing\\", error), InstallFolderSecurity::Missing);
    EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
    // The path exists but is a file, which counts as a missing folder.
    EXPECT_EQ(ProtectInstallFolder(scratch / L"TarnTools9\\bin\\a.txt", error),
              InstallFolderSecurity::Missing);
}

}  // namespace
}  // namespace tarn
