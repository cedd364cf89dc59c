// One installation as a transaction: every change it makes to files, folders
// and registry values is journalled on disk before it is made, so that a
// failure, a cancellation or an interrupted run puts the machine back as it
// was. Files an installation replaces are moved aside (renamed on the same
// volume), never copied; they come back the same way.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "install/install_journal.h"
#include "system/handles.h"

namespace tarn {

// One registry key whose values an installation writes.
struct RegistryPlace {
    HKEY root = nullptr;
    REGSAM view = 0;  // 0, KEY_WOW64_32KEY or KEY_WOW64_64KEY
    std::wstring path;
};

class InstallTransaction {
public:
    InstallTransaction() = default;
    // Rolls back what was not committed.
    ~InstallTransaction();
    InstallTransaction(const InstallTransaction&) = delete;
    InstallTransaction& operator=(const InstallTransaction&) = delete;

    // Starts the journal "install.journal" in workFolder for an installation
    // into installDir (ending with a backslash), with a hidden backup folder
    // inside installDir. False when either cannot be made: nothing may then
    // be changed.
    [[nodiscard]] bool Begin(const std::wstring& workFolder, const std::wstring& installDir);
    [[nodiscard]] bool active() const { return journal_.valid(); }

    // Creates every missing folder along the path, each journalled first.
    // False, with the system error, when one cannot be made.
    [[nodiscard]] bool CreateFolders(const std::wstring& folder, DWORD& error);
    // A file about to be written under a temporary name.
    [[nodiscard]] bool WillWriteTemporary(const std::wstring& path);
    // Whether no file stands at path, which is sure without asking in a
    // folder this installation made.
    [[nodiscard]] bool NameIsFree(const std::wstring& path) const;
    // A file about to be written under the temporary name part and then
    // given the name path, where no file stands: one record covers both.
    [[nodiscard]] bool WillWriteNewFile(const std::wstring& part, const std::wstring& path);
    // Moves a file standing at path aside into the backup (present tells
    // whether there was one). False, with the system error, when the file
    // cannot be moved (it is in use) or path is a folder.
    [[nodiscard]] bool SetAside(const std::wstring& path, DWORD& error, bool& present);
    // Frees the name path for a new file: a file standing there is set
    // aside; otherwise the name is journalled as new.
    [[nodiscard]] bool MakeRoomFor(const std::wstring& path, DWORD& error);
    // Journals the present state of the named values of a key (and whether
    // the key exists), before they are written.
    [[nodiscard]] bool WillWriteValues(const RegistryPlace& place,
                                       const std::vector<std::wstring>& names);

    // Decides the installation: after this nothing is undone. The backup and
    // the journal are deleted.
    [[nodiscard]] bool Commit();
    // Undoes every journalled change, newest first, and removes the backup
    // and the journal.
    void RollBack();

private:
    // Safe to call from the thread that sets files aside ahead of the
    // extraction and from the extraction's writing threads.
    bool Append(const JournalRecord& record);
    std::wstring BackupPathOf(const std::wstring& path);
    void EnsureBackupFolder(const std::wstring& folder);
    void End();

    std::mutex mutex_;  // the journal, its records and the backup's folders
    UniqueFile journal_;
    std::wstring journalPath_;
    std::wstring installDir_;
    std::wstring backupDir_;
    std::vector<JournalRecord> records_;
    std::unordered_set<std::wstring> backupFolders_;
    // Made by this installation; several extracting threads ask and add.
    mutable std::mutex createdMutex_;
    std::unordered_set<std::wstring> createdFolders_;
    unsigned outsideCount_ = 0;
};

// Undoes the records of an unfinished installation, newest first: created
// files and folders go, files set aside come back, registry values return
// to what they were. A committed journal only has its backup deleted.
void UndoJournal(const std::vector<JournalRecord>& records);

// Finds the journal an interrupted run left in workFolder and finishes it:
// rolls an unfinished installation back, or clears up after a committed
// one. True when there was a journal.
bool RecoverInterruptedInstallation(const std::wstring& workFolder);

// The same for the work folder an earlier run recorded, which is then
// removed with its record. True when there was a journal.
bool RecoverRecordedInstallation();

}  // namespace tarn
