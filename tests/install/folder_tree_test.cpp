/*
 * Exercises the making and deleting of folder trees on the real file system, mostly inside a
 * ScratchFolder. Creation is checked for its three outcomes and for two threads racing over one
 * path. Deletion is checked for what it removes, what it must leave behind, and its refusal to
 * touch a drive root.
 */
#include "install/folder_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

TEST(CreateFolderTree, MadeNoneNeededAndFailed) {
    ScratchFolder scratch;
    FolderTreeResult made = CreateFolderTree(scratch / L"a\\b\\\u9e70\u96bc");
    EXPECT_EQ(made.status, FolderTreeResult::Status::Made);
    EXPECT_TRUE(Exists(scratch / L"a\\b\\\u9e70\u96bc"));

    // Relies on the tree made just above. A trailing backslash is accepted and does not count as a
    // further folder to make.
    EXPECT_EQ(CreateFolderTree(scratch / L"a\\b\\").status, FolderTreeResult::Status::NoneNeeded);

    // A file where a folder should be stops the creation.
    WriteFile(scratch / L"file", "x");
    ::SetLastError(ERROR_SUCCESS);
    FolderTreeResult blocked = CreateFolderTree(scratch / L"file\\sub\\deeper");
    EXPECT_TRUE(blocked.failed());
    EXPECT_NE(blocked.error, static_cast<DWORD>(ERROR_SUCCESS));
    // The error is handed back twice, in the result and as the thread's last error, and the two
    // must agree.
    EXPECT_EQ(::GetLastError(), blocked.error);
    EXPECT_FALSE(Exists(scratch / L"file\\sub"));

    // The bar is not allowed in Windows file names, so this fails because of the name and not
    // because of what is on the disk.
    FolderTreeResult invalid = CreateFolderTree(scratch / L"bad|name");
    EXPECT_TRUE(invalid.failed());
    EXPECT_EQ(invalid.error, static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST(CreateFolderTree, TwoThreadsMakingOneTreeBothSucceed) {
    // As two extracting threads make the folders of items they share: the
    // one that finds a folder made since it looked goes on.
    ScratchFolder scratch;
    // The race depends on timing, so it is repeated, each round on a path that does not exist yet.
    for (int round = 0; round < 40; ++round) {
        const std::wstring deep = scratch / (L"r" + std::to_wstring(round) + L"\\a\\b\\c\\d\\e\\f");
        std::atomic<int> ready{0};
        FolderTreeResult results[2];
        auto make = [&](int i) {
            ready.fetch_add(1);
            // Both threads spin here until the other has arrived, so that they start creating at
            // nearly the same moment.
            while (ready.load() < 2) {
            }
            // Each thread writes only its own element, and both are read after the join, so the
            // array needs no lock.
            results[i] = CreateFolderTree(deep);
        };
        std::thread other(make, 1);
        make(0);
        other.join();
        // Only failure is ruled out: the slower thread may find the whole tree there and report
        // NoneNeeded.
        EXPECT_FALSE(results[0].failed()) << round << " error " << results[0].error;
        EXPECT_FALSE(results[1].failed()) << round << " error " << results[1].error;
        EXPECT_TRUE(Exists(deep));
    }
}

TEST(DeleteFolderTree, RemovesEverythingItMayAndKeepsProtectedFiles) {
    ScratchFolder scratch;
    const std::wstring root = scratch / L"old\\";
    WriteFile(root + L"TarnTools.exe", "exe");
    WriteFile(root + L"a\\b\\plain.txt", "x");
    WriteFile(root + L"a\\b\\c\\hidden.dat", "x");
    WriteFile(root + L"d\\system.dat", "x");
    WriteFile(root + L"e\\readonly.dat", "x");
    WriteFile(root + L"\u63d2\u4ef6\\\u8bf4\u660e.txt", "x");
    ::SetFileAttributesW((root + L"a\\b\\c\\hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW((root + L"d\\system.dat").c_str(), FILE_ATTRIBUTE_SYSTEM);
    ::SetFileAttributesW((root + L"e\\readonly.dat").c_str(), FILE_ATTRIBUTE_READONLY);

    DeleteFolderTree(root);

    EXPECT_FALSE(Exists(root + L"TarnTools.exe"));
    EXPECT_FALSE(Exists(root + L"a\\b\\plain.txt"));
    EXPECT_FALSE(Exists(root + L"\u63d2\u4ef6"));
    // The chain of folders to each surviving file stays.
    EXPECT_TRUE(Exists(root + L"a\\b\\c\\hidden.dat"));
    EXPECT_TRUE(Exists(root + L"d\\system.dat"));
    // Hidden, system and read-only files each survive, and the call does not clear the attribute
    // to get its way.
    EXPECT_TRUE(Exists(root + L"e\\readonly.dat"));
}

TEST(DeleteFolderTree, RemovesAWholeTreeWithOrWithoutTrailingBackslash) {
    ScratchFolder scratch;
    for (const wchar_t* name : {L"one", L"two\\"}) {
        WriteFile(scratch / (std::wstring(name) + L"\\x\\y.txt"), "y");
        // The tree's top folder goes too, not just its contents.
        DeleteFolderTree(scratch / name);
        EXPECT_FALSE(Exists(scratch / name));
    }
    // A missing folder is no error.
    DeleteFolderTree(scratch / L"missing");
    // Deleting stops at the named folder and does not climb to its parent.
    EXPECT_TRUE(Exists(scratch.path()));
}

TEST(DeleteFolderTree, NeverEmptiesADriveRoot) {
    // The marker lies directly in the real root of drive C, so the test needs the right to write
    // there. It would be among the files lost if the root were emptied.
    const std::wstring marker = L"C:\\tarn-drive-root-marker.txt";
    WriteFile(marker, "stay");
    DeleteFolderTree(L"C:\\");
    DeleteFolderTree(L"C:");
    // EXPECT lets the test run on after a failure, so the marker is still deleted at the end.
    EXPECT_TRUE(Exists(marker));
    EXPECT_TRUE(Exists(L"C:\\windows\\system32"));
    ::DeleteFileW(marker.c_str());
}

}  // namespace
}  // namespace tarn
