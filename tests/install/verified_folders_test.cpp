/*
 * Checks the cache that tells an extraction whether a folder and everything above it, up to the
 * extraction folder, is plain, missing or reached through a link. Most tests hand it a reader over
 * an in-memory disk that counts its calls, which shows what is remembered: plain folders are,
 * links and missing folders are not. One test uses the real disk instead, and one calls the cache
 * from two threads.
 */
#include "install/verified_folders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "support/scratch.h"

namespace tarn {
namespace {

using Verdict = VerifiedFolders::Verdict;
constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
// A junction carries the directory bit as well, so testing that bit alone would take it for an
// ordinary folder.
constexpr DWORD kJunction = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// A file system of named folders that counts how often each is looked at.
struct FakeDisk {
    std::map<std::wstring, DWORD> entries;
    std::map<std::wstring, int> looks;

    // The returned function keeps a pointer to this disk, so the disk must outlive the
    // VerifiedFolders using it; the tests declare it first for that reason. An unknown path gives
    // INVALID_FILE_ATTRIBUTES, as GetFileAttributesW does for a missing one.
    VerifiedFolders::AttributesOf Reader() {
        return [this](const std::wstring& path) {
            ++looks[path];
            auto found = entries.find(path);
            return found == entries.end() ? INVALID_FILE_ATTRIBUTES : found->second;
        };
    }
};

TEST(VerifiedFolders, EachFolderIsLookedAtOncePerExtraction) {
    FakeDisk disk;
    disk.entries = {{L"C:\\App", kFolder},
                    {L"C:\\App\\bin", kFolder},
                    {L"C:\\App\\bin\\x64", kFolder},
                    {L"C:\\App\\doc", kFolder}};
    // The closing backslash is deliberate: the folder must still be looked up as C:\App, the
    // spelling used by the checks and the counters.
    VerifiedFolders folders(L"C:\\App\\", disk.Reader());
    // Many items in few folders, as a payload has them.
    for (int item = 0; item < 50; ++item) {
        EXPECT_EQ(folders.Check(L"C:\\App\\bin\\x64"), Verdict::Plain);
        EXPECT_EQ(folders.Check(L"C:\\App\\bin"), Verdict::Plain);
        EXPECT_EQ(folders.Check(L"C:\\App"), Verdict::Plain);
        EXPECT_EQ(folders.Check(L"C:\\App\\doc"), Verdict::Plain);
    }
    // 200 checks end in four looks, one per folder. Comparing the whole map also catches a look at
    // any other path, such as the drive's root.
    EXPECT_EQ(disk.looks, (std::map<std::wstring, int>{{L"C:\\App", 1},
                                                       {L"C:\\App\\bin", 1},
                                                       {L"C:\\App\\bin\\x64", 1},
                                                       {L"C:\\App\\doc", 1}}));
}

TEST(VerifiedFolders, ALinkAnywhereOnTheWayIsFound) {
    struct Case {
        const wchar_t* link;
        const wchar_t* checked;
    };
    // The link moves down one level per row while the checked folder stays the same, so each level
    // of the path is tested in turn.
    const Case cases[] = {
        {L"C:\\App", L"C:\\App\\bin\\x64"},  // the extraction folder itself
        {L"C:\\App\\bin", L"C:\\App\\bin\\x64"},
        {L"C:\\App\\bin\\x64", L"C:\\App\\bin\\x64"},
    };
    for (const Case& c : cases) {
        FakeDisk disk;
        disk.entries = {
            {L"C:\\App", kFolder}, {L"C:\\App\\bin", kFolder}, {L"C:\\App\\bin\\x64", kFolder}};
        disk.entries[c.link] = kJunction;
        VerifiedFolders folders(L"C:\\App", disk.Reader());
        EXPECT_EQ(folders.Check(c.checked), Verdict::Link) << c.link;
        // Nothing below a link is ever taken for verified.
        EXPECT_EQ(folders.Check(c.checked), Verdict::Link) << c.link;
    }
}

TEST(VerifiedFolders, AMissingFolderIsLookedAtAgainOnceMade) {
    FakeDisk disk;
    disk.entries = {{L"C:\\App", kFolder}};
    VerifiedFolders folders(L"C:\\App", disk.Reader());
    // The first missing level is new, and deeper lies below it. Neither may be remembered as
    // missing, since extraction creates folders as it goes and the answer must follow the disk.
    EXPECT_EQ(folders.Check(L"C:\\App\\new\\deeper"), Verdict::Missing);
    // Made meanwhile, by somebody else, as a link: found all the same.
    disk.entries[L"C:\\App\\new"] = kJunction;
    EXPECT_EQ(folders.Check(L"C:\\App\\new\\deeper"), Verdict::Link);
    disk.entries[L"C:\\App\\new"] = kFolder;
    disk.entries[L"C:\\App\\new\\deeper"] = kFolder;
    EXPECT_EQ(folders.Check(L"C:\\App\\new\\deeper"), Verdict::Plain);
    // A file where a folder should be is no folder.
    disk.entries[L"C:\\App\\file"] = FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(folders.Check(L"C:\\App\\file"), Verdict::Missing);
    // Four checks went through this folder, but it was plain the first time and needed no second
    // look.
    EXPECT_EQ(disk.looks[L"C:\\App"], 1);
}

TEST(VerifiedFolders, RealFoldersOnDisk) {
    testing_support::ScratchFolder scratch;
    testing_support::WriteFile(scratch / L"bin\\a.txt", "a");
    // Without a reader argument the class looks at the disk itself.
    VerifiedFolders folders(scratch.path());
    EXPECT_EQ(folders.Check(scratch / L"bin"), Verdict::Plain);
    EXPECT_EQ(folders.Check(scratch / L"missing"), Verdict::Missing);
    EXPECT_EQ(folders.Check(scratch / L"bin\\a.txt"), Verdict::Missing);
}

TEST(VerifiedFolders, TwoThreadsShareWhatIsKnown) {
    FakeDisk disk;
    for (int i = 0; i < 40; ++i)
        disk.entries[L"C:\\App\\f" + std::to_wstring(i)] = kFolder;
    disk.entries[L"C:\\App"] = kFolder;
    // FakeDisk has no lock of its own, so the cache must call the reader from one thread at a
    // time. Looking and remembering also have to be one step: if both threads could miss the same
    // folder, its counter would reach 2.
    VerifiedFolders folders(L"C:\\App", disk.Reader());
    auto checkAll = [&] {
        for (int i = 0; i < 40; ++i)
            (void)folders.Check(L"C:\\App\\f" + std::to_wstring(i));
    };
    std::thread ahead(checkAll);
    // Runs the same 40 checks on this thread while the other one is at work; the join must come
    // before the counters are read.
    checkAll();
    ahead.join();
    for (const auto& look : disk.looks)
        EXPECT_EQ(look.second, 1) << look.first.size();
}

}  // namespace
}  // namespace tarn
