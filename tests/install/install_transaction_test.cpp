/*
 * Checks that what an installation changes in files and registry can be undone or kept as a whole.
 * The fixture lays out an earlier installation in a scratch folder and notes its state; Change
 * then takes one transaction through a set of file changes, and the tests end it by rollback,
 * commit, destruction or recovery from a journal left on disk. ExpectAsBefore compares the outcome
 * with the noted state. UndoJournal is also fed records built by hand, and registry values are
 * checked below HKEY_CURRENT_USER. The transaction has to be told of a change before the change is
 * made.
 */
#include "install/install_transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

// What a rollback must give back of a file: content, times, attributes.
struct FileState {
    std::string content;
    DWORD attributes = 0;
    FILETIME written = {};

    bool operator==(const FileState& other) const {
        // Of the three file times only the last write is compared; the creation and access times
        // SetOldTime also sets play no part.
        return content == other.content && attributes == other.attributes &&
               ::CompareFileTime(&written, &other.written) == 0;
    }
};

FileState StateOf(const std::wstring& path) {
    FileState state;
    state.content = ReadFile(path);
    // If the query fails, attributes and time stay zero. An existing file reports at least one
    // attribute, so a missing file does not compare equal to a noted one.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        state.attributes = data.dwFileAttributes;
        state.written = data.ftLastWriteTime;
    }
    return state;
}

// Gives the file a fixed past time, so that a rollback which rewrote the content instead of moving
// the old file back would show up by its fresh write time.
void SetOldTime(const std::wstring& path) {
    UniqueFile file(
        ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // FILETIME takes the low half first, then the high half.
    FILETIME old = {0x12345678, 0x01d00000};
    ::SetFileTime(file.get(), &old, &old, &old);
}

// The folder must end in a backslash, because the search pattern is appended directly. A folder
// that does not exist fails the search and counts as not empty, so a test cannot pass because the
// folder itself is gone.
bool IsEmptyFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW entry = {};
    UniqueFind find(::FindFirstFileW((folder + L"*").c_str(), &entry));
    if (!find) return false;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") return false;
    } while (::FindNextFileW(find.get(), &entry));
    return true;
}

// An earlier installation: a read-only file with an old time, a hidden one,
// and a file outside the installation folder (as a start-menu link is).
class InstallTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folder names keep their trailing backslash, as file names are appended to them
        // without a separator.
        install_ = scratch_ / L"product\\";
        work_ = scratch_ / L"work\\";
        ::CreateDirectoryW(work_.c_str(), nullptr);
        WriteFile(install_ + L"old.dll", "old library");
        SetOldTime(install_ + L"old.dll");
        ::SetFileAttributesW((install_ + L"old.dll").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteFile(install_ + L"sub\\hidden.cfg", "hidden settings");
        ::SetFileAttributesW((install_ + L"sub\\hidden.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN);
        WriteFile(scratch_ / L"menu\\link.lnk", "old link");
        // The states are noted only after times and attributes are set, since those are part of
        // what must come back.
        for (const wchar_t* name : {L"old.dll", L"sub\\hidden.cfg"}) {
            before_.push_back(StateOf(install_ + name));
        }
        before_.push_back(StateOf(scratch_ / L"menu\\link.lnk"));
    }

    // The changes an installation makes: every kind the journal knows.
    void Change(InstallTransaction& transaction) {
        // A failed ASSERT leaves only this function; the test that called it carries on with its
        // own checks.
        ASSERT_TRUE(transaction.Begin(work_, install_));
        DWORD error = 0;
        // As the extraction replaces a file: the old one is set aside
        // first, the new one written under its temporary name and renamed.
        EXPECT_FALSE(transaction.NameIsFree(install_ + L"old.dll"));
        bool present = false;
        ASSERT_TRUE(transaction.SetAside(install_ + L"old.dll", error, present));
        EXPECT_TRUE(present);
        const std::wstring part = install_ + L"old.dll.tarn-part";
        // The temporary name comes first, the final name second. Both are announced before either
        // exists, so the journal covers the file whichever name it has when the process stops.
        ASSERT_TRUE(transaction.WillWriteNewFile(part, install_ + L"old.dll"));
        WriteFile(part, "new library");
        // With no flags the move fails if the target exists, so its success also shows that
        // SetAside really freed the name.
        ASSERT_TRUE(::MoveFileExW(part.c_str(), (install_ + L"old.dll").c_str(), 0));
        // As a file is replaced when its name is only found taken at the end.
        ASSERT_TRUE(transaction.WillWriteTemporary(install_ + L"sub\\hidden.cfg.tarn-part"));
        WriteFile(install_ + L"sub\\hidden.cfg.tarn-part", "new settings");
        // The new content already lies complete under its temporary name while the old file still
        // holds the final one; MakeRoomFor moves the old file away just before the rename.
        ASSERT_TRUE(transaction.MakeRoomFor(install_ + L"sub\\hidden.cfg", error));
        ASSERT_TRUE(::MoveFileExW((install_ + L"sub\\hidden.cfg.tarn-part").c_str(),
                                  (install_ + L"sub\\hidden.cfg").c_str(), 0));
        // Neither "new" nor "deep" exists yet, so one call has to make two folders, and both must
        // be known to the rollback.
        ASSERT_TRUE(transaction.CreateFolders(install_ + L"new\\deep", error));
        EXPECT_TRUE(transaction.NameIsFree(install_ + L"new\\deep\\c.txt"));
        ASSERT_TRUE(transaction.WillWriteNewFile(install_ + L"new\\deep\\c.txt.tarn-part",
                                                 install_ + L"new\\deep\\c.txt"));
        // Written straight to its final name although a temporary one was announced: the rollback
        // has to remove the file under the final name too.
        WriteFile(install_ + L"new\\deep\\c.txt", "new file");
        // This file stays under its temporary name, like one whose writing was cut short;
        // ExpectAsBefore wants it gone.
        ASSERT_TRUE(transaction.WillWriteTemporary(install_ + L"d.txt.tarn-part"));
        WriteFile(install_ + L"d.txt.tarn-part", "half");
        // The link lies outside the installation folder, so its old version has to be kept and
        // given back apart from the files of that folder.
        ASSERT_TRUE(transaction.MakeRoomFor(scratch_ / L"menu\\link.lnk", error));
        WriteFile(scratch_ / L"menu\\link.lnk", "new link");
    }

    void ExpectAsBefore() {
        EXPECT_TRUE(StateOf(install_ + L"old.dll") == before_[0]);
        EXPECT_TRUE(StateOf(install_ + L"sub\\hidden.cfg") == before_[1]);
        EXPECT_TRUE(StateOf(scratch_ / L"menu\\link.lnk") == before_[2]);
        EXPECT_FALSE(Exists(install_ + L"new"));
        EXPECT_FALSE(Exists(install_ + L"d.txt.tarn-part"));
        // Nothing else: no backup folder, no link set aside.
        WIN32_FIND_DATAW entry = {};
        int count = 0;
        UniqueFind find(::FindFirstFileW((install_ + L"*").c_str(), &entry));
        // If the search fails, the loop ends after one pass with a count of 1, which then fails
        // the check for 4.
        do {
            ++count;
        } while (find && ::FindNextFileW(find.get(), &entry));
        EXPECT_EQ(count, 4);  // ".", "..", old.dll, sub
        EXPECT_FALSE(Exists(scratch_ / L"menu\\link.lnk~tarnsetup1"));
    }

    ScratchFolder scratch_;
    std::wstring install_;
    std::wstring work_;
    // States of old.dll, sub\hidden.cfg and link.lnk in this order; ExpectAsBefore relies on the
    // positions 0, 1 and 2.
    std::vector<FileState> before_;
};

TEST_F(InstallTransactionTest, RollBackPutsEveryFileBackAsItWas) {
    InstallTransaction transaction;
    Change(transaction);
    transaction.RollBack();
    ExpectAsBefore();
    // The journal lived in the work folder, so an empty folder shows that the rollback removed it
    // as well.
    EXPECT_TRUE(IsEmptyFolder(work_));
}

TEST_F(InstallTransactionTest, FoldersMadeByTwoThreadsAtOnceAllGoOnRollBack) {
    // As two extracting threads make the folders of their items, some of
    // them the same, and ask whether names in them are free.
    InstallTransaction transaction;
    ASSERT_TRUE(transaction.Begin(work_, install_));
    std::atomic<int> ready{0};
    // Each thread writes only the element of its own index, and the main thread checks them after
    // the join, so these flags need no lock.
    bool made[2] = {true, true};
    bool free[2] = {true, true};
    auto work = [&](int i) {
        // Each thread announces itself and then spins until both have arrived, so that their
        // rounds overlap and they compete for the same folders.
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        for (int round = 0; round < 30; ++round) {
            // In round 29, thread 1 asks for new\r29\a\b, which thread 0 asks for too, and for
            // new\r29\t1, which is its own but has a shared parent.
            const std::wstring shared = install_ + L"new\\r" + std::to_wstring(round);
            const std::wstring own = shared + L"\\t" + std::to_wstring(i);
            DWORD error = 0;
            made[i] = made[i] && transaction.CreateFolders(shared + L"\\a\\b", error) &&
                      transaction.CreateFolders(own, error);
            // Nothing makes f.txt or an entry below a\b, so these names must be free however the
            // threads interleave.
            free[i] = free[i] && transaction.NameIsFree(own + L"\\f.txt") &&
                      transaction.NameIsFree(shared + L"\\a\\b\\t" + std::to_wstring(i));
        }
    };
    std::thread other(work, 1);
    // The main thread is the second worker. It has to run before the join, because the other
    // thread waits for it at the start.
    work(0);
    other.join();
    EXPECT_TRUE(made[0] && made[1]);
    EXPECT_TRUE(free[0] && free[1]);
    EXPECT_TRUE(Exists(install_ + L"new\\r29\\a\\b"));
    transaction.RollBack();
    ExpectAsBefore();
}

TEST_F(InstallTransactionTest, AnUnfinishedTransactionRollsBackWhenDropped) {
    {
        // Neither RollBack nor Commit is called: leaving the inner block runs the destructor,
        // which has to undo the changes before the check below.
        InstallTransaction transaction;
        Change(transaction);
    }
    ExpectAsBefore();
}

TEST_F(InstallTransactionTest, TheNextRunUndoesWhatAnEndedProcessLeft) {
    InstallTransaction transaction;
    Change(transaction);
    // The journal as the ended process left it, found by the next run.
    const std::wstring next = scratch_ / L"next\\";
    ::CreateDirectoryW(next.c_str(), nullptr);
    // Only the journal is carried over, into a folder the transaction never knew, so recovery must
    // find the files by the paths in the records. The first transaction is still open; its
    // destructor runs after the last check.
    ASSERT_TRUE(::CopyFileW((work_ + L"install.journal").c_str(),
                            (next + L"install.journal").c_str(), FALSE));
    EXPECT_TRUE(RecoverInterruptedInstallation(next));
    ExpectAsBefore();
    EXPECT_TRUE(IsEmptyFolder(next));
    // The first call used up the journal, so a second one finds nothing to undo and says so by
    // returning false.
    EXPECT_FALSE(RecoverInterruptedInstallation(next));
}

TEST_F(InstallTransactionTest, ABackupWhoseRecordWasLostStillComesBack) {
    InstallTransaction transaction;
    Change(transaction);
    // A power cut kept the renames but not the journal's last lines: only
    // the first record (the begin) reached the disk.
    std::string journal = ReadFile(work_ + L"install.journal");
    // Keeps the first line with its line break. Without any line break, npos + 1 wraps to 0 and
    // the journal becomes empty, which the checks below would catch.
    journal = journal.substr(0, journal.find('\n') + 1);
    const std::wstring next = scratch_ / L"next\\";
    WriteFile(next + L"install.journal", journal);
    // No record of a file set aside is left, so both files have to be found through the backup
    // folder itself.
    EXPECT_TRUE(RecoverInterruptedInstallation(next));
    EXPECT_TRUE(StateOf(install_ + L"old.dll") == before_[0]);
    EXPECT_TRUE(StateOf(install_ + L"sub\\hidden.cfg") == before_[1]);
}

TEST_F(InstallTransactionTest, AFileFoundAtANewFilesNameIsGivenBack) {
    // Another program put a file at the name between the check and the
    // rename, so it was set aside after the record of the new file.
    using Kind = JournalRecord::Kind;
    const std::wstring backup = install_ + L"~TarnSetupBackup.1.1\\";
    WriteFile(backup + L"late.txt", "the other program's");
    WriteFile(install_ + L"late.txt", "new");
    // Undoing these strictly backwards would put the other program's file back first and then
    // delete it as the new file of the same name. The result must be that file, not an empty
    // place.
    std::vector<JournalRecord> records(3);
    records[0].kind = Kind::Begin;
    records[0].a = install_;
    records[0].b = backup;
    records[1].kind = Kind::NewFile;
    // A NewFile record holds the final name in a and the temporary one in b, the reverse of the
    // argument order of WillWriteNewFile.
    records[1].a = install_ + L"late.txt";
    records[1].b = install_ + L"late.txt.tarn-part";
    records[2].kind = Kind::Aside;
    // An Aside record holds the original place in a and the place the file was moved to in b.
    records[2].a = install_ + L"late.txt";
    records[2].b = backup + L"late.txt";
    UndoJournal(records);
    EXPECT_EQ(ReadFile(install_ + L"late.txt"), "the other program's");
    EXPECT_FALSE(Exists(backup));
}

TEST_F(InstallTransactionTest, CommitKeepsTheNewFilesAndDropsTheBackup) {
    InstallTransaction transaction;
    Change(transaction);
    ASSERT_TRUE(transaction.Commit());
    EXPECT_FALSE(transaction.active());
    EXPECT_EQ(ReadFile(install_ + L"old.dll"), "new library");
    EXPECT_EQ(ReadFile(install_ + L"new\\deep\\c.txt"), "new file");
    EXPECT_EQ(ReadFile(scratch_ / L"menu\\link.lnk"), "new link");
    EXPECT_FALSE(Exists(scratch_ / L"menu\\link.lnk~tarnsetup1"));
    EXPECT_TRUE(IsEmptyFolder(work_));
    int entries = 0;
    WIN32_FIND_DATAW entry = {};
    // Searched by prefix, as the folder's name goes on after it. Without a match the handle is
    // invalid, the loop is skipped and the count stays 0.
    UniqueFind find(::FindFirstFileW((install_ + L"~TarnSetupBackup*").c_str(), &entry));
    while (find && entries < 10) {
        ++entries;
        if (!::FindNextFileW(find.get(), &entry)) break;
    }
    EXPECT_EQ(entries, 0);
}

TEST_F(InstallTransactionTest, AFileHeldOpenCannotBeSetAside) {
    // Sharing only reading keeps others from renaming the file, because a rename needs delete
    // access.
    UniqueFile held(::CreateFileW((install_ + L"sub\\hidden.cfg").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    InstallTransaction transaction;
    ASSERT_TRUE(transaction.Begin(work_, install_));
    DWORD error = 0;
    bool present = false;
    EXPECT_FALSE(transaction.SetAside(install_ + L"sub\\hidden.cfg", error, present));
    // Present is set even though the call failed, which tells a file that is in the way but cannot
    // be moved from a name with nothing at it.
    EXPECT_TRUE(present);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // A folder is never set aside to make room for a file.
    EXPECT_FALSE(transaction.MakeRoomFor(install_ + L"sub", error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The other program lets go before the rollback, which must not take
    // the file for one of its own.
    held.reset();
    transaction.RollBack();
    EXPECT_TRUE(StateOf(install_ + L"sub\\hidden.cfg") == before_[1]);
}

TEST(InstallTransactionRegistry, ValuesAndCreatedKeysReturnToWhatTheyWere) {
    ScratchFolder scratch;
    const std::wstring root = L"Software\\TarnTests\\Transaction";
    ::RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    UniqueHkey existing;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (root + L"\\Existing").c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, existing.put(), nullptr),
              ERROR_SUCCESS);
    // Kept starts as a number and is overwritten with text, so the rollback has to restore the
    // type as well as the data.
    const DWORD old = 7;
    ::RegSetValueExW(existing.get(), L"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old),
                     sizeof(old));

    InstallTransaction transaction;
    ASSERT_TRUE(transaction.Begin(scratch.path(), scratch / L"product\\"));
    // Announced before the writes, while the old state can still be read: Kept has a value to
    // restore, Added has none and must be deleted again.
    ASSERT_TRUE(transaction.WillWriteValues({HKEY_CURRENT_USER, 0, root + L"\\Existing"},
                                            {L"Kept", L"Added"}));
    // This key does not exist yet, so undoing means removing the whole key, not just its value.
    ASSERT_TRUE(transaction.WillWriteValues({HKEY_CURRENT_USER, 0, root + L"\\Made"}, {L"A"}));
    const wchar_t text[] = L"new";
    ::RegSetValueExW(existing.get(), L"Kept", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     sizeof(text));
    ::RegSetValueExW(existing.get(), L"Added", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     sizeof(text));
    UniqueHkey made;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (root + L"\\Made").c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, made.put(), nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(made.get(), L"A", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     sizeof(text));
    made.reset();
    transaction.RollBack();

    // The size allows 4 bytes. If the text were still there, its 8 bytes would not fit and the
    // query itself would fail.
    DWORD type = 0, value = 0, size = sizeof(value);
    EXPECT_EQ(::RegQueryValueExW(existing.get(), L"Kept", nullptr, &type,
                                 reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, old);
    EXPECT_EQ(::RegQueryValueExW(existing.get(), L"Added", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_NE(
        ::RegOpenKeyExW(HKEY_CURRENT_USER, (root + L"\\Made").c_str(), 0, KEY_READ, made.put()),
        ERROR_SUCCESS);
    existing.reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

}  // namespace
}  // namespace tarn
