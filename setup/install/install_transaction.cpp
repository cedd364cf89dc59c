/*
 * Makes an installation undoable. Changes to files, folders and registry values are announced by a
 * journal record before they are made, so a record may describe something that never happened, and
 * the undo steps allow for that. Files in the way are moved into a backup folder, or renamed
 * beside the original when they lie outside the installation folder. Commit writes a last record
 * and drops the backups. RollBack, the destructor and the recovery of an interrupted run all pass
 * the records to UndoJournal. Begin comes first: without an open journal Append fails, and so do
 * the steps that need it.
 */
#include "install/install_transaction.h"

#include <algorithm>
#include <cwchar>

#include "system/path_text.h"
#include "system/work_folder.h"

namespace tarn {
namespace {

constexpr wchar_t kJournalName[] = L"install.journal";
constexpr wchar_t kOutsideBackupSuffix[] = L"~tarnsetup";

struct RootName {
    HKEY root;
    const wchar_t* name;
};
// Only these two roots can be journalled; WillWriteValues refuses a place under another one.
const RootName kRoots[] = {{HKEY_CURRENT_USER, L"HKCU"}, {HKEY_LOCAL_MACHINE, L"HKLM"}};

const wchar_t* NameOfRoot(HKEY root) {
    for (const RootName& entry : kRoots) {
        if (entry.root == root) return entry.name;
    }
    return nullptr;
}

HKEY RootOfName(const std::wstring& name) {
    for (const RootName& entry : kRoots) {
        if (name == entry.name) return entry.root;
    }
    return nullptr;
}

// Other errors, such as a denied access, do not prove that nothing is there.
bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A read-only file can be neither deleted nor replaced until it is writable.
void MakeWritable(const std::wstring& path, DWORD attributes) {
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would
    // pass for a read-only one.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}

void MakeWritable(const std::wstring& path) {
    MakeWritable(path, ::GetFileAttributesW(path.c_str()));
}

bool IsDots(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// Calls visit(relative path, path, attributes) for every file below folder,
// never following a link; folders are removed on the way back when removeFolders is set.
template <typename Visit>
void WalkFiles(const std::wstring& folder, const std::wstring& relative, bool removeFolders,
               Visit visit) {
    WIN32_FIND_DATAW entry = {};
    UniqueFind find(::FindFirstFileW(ExtendedLengthPath(folder + L"\\*").c_str(), &entry));
    if (find) {
        do {
            // The listing includes the folder itself and its parent; entering ".." would climb out
            // of the tree.
            if (IsDots(entry.cFileName)) continue;
            const std::wstring name = relative + entry.cFileName;
            const std::wstring path = folder + L'\\' + entry.cFileName;
            // A link to a folder is neither entered nor given to visit. The last branch removes
            // the link itself, even when removeFolders is not set.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                WalkFiles(path, name + L'\\', removeFolders, visit);
            } else if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                visit(name, path, entry.dwFileAttributes);
            } else {
                ::RemoveDirectoryW(ExtendedLengthPath(path).c_str());
            }
        } while (::FindNextFileW(find.get(), &entry));
    }
    // RemoveDirectoryW fails on a folder that still holds something, so one with a file that visit
    // could not take away stays.
    if (removeFolders) ::RemoveDirectoryW(ExtendedLengthPath(folder).c_str());
}

// Moves every file still in the backup back to its place (the journal's
// own records may have been lost to a power cut), then removes the backup.
void ReturnBackup(const std::wstring& backupDir, const std::wstring& installDir) {
    // Records without a Begin name no backup folder, and there is nothing to return.
    if (backupDir.empty()) return;
    const std::wstring backup = WithoutTrailingBackslash(backupDir);
    WalkFiles(
        backup, std::wstring(), true,
        [&](const std::wstring& relative, const std::wstring& path, DWORD attributes) {
            // The path below the backup folder equals the path below installDir, which is why no
            // record is needed: bin\a.dll in the backup goes back to bin\a.dll in the
            // installation, over whatever stands there now.
            const std::wstring original = installDir + relative;
            MakeWritable(original);
            if (!::MoveFileExW(ExtendedLengthPath(path).c_str(),
                               ExtendedLengthPath(original).c_str(), MOVEFILE_REPLACE_EXISTING)) {
                MakeWritable(path, attributes);
                ::DeleteFileW(ExtendedLengthPath(path).c_str());
            }
        });
}

void RemoveBackup(const std::wstring& backupDir) {
    if (backupDir.empty()) return;
    // Unlike ReturnBackup this drops the old files for good, so it belongs only after a commit.
    WalkFiles(WithoutTrailingBackslash(backupDir), std::wstring(), true,
              [](const std::wstring&, const std::wstring& path, DWORD attributes) {
                  MakeWritable(path, attributes);
                  ::DeleteFileW(ExtendedLengthPath(path).c_str());
              });
}

void DeleteCreatedFile(const std::wstring& path) {
    MakeWritable(path);
    ::DeleteFileW(ExtendedLengthPath(path).c_str());
}

// As DeleteCreatedFile, asking for the attributes only when they are in
// the way: most files are not read-only.
void DeleteSetAsideFile(const std::wstring& path) {
    const std::wstring full = ExtendedLengthPath(path);
    if (::DeleteFileW(full.c_str()) || ::GetLastError() != ERROR_ACCESS_DENIED) return;
    MakeWritable(full);
    ::DeleteFileW(full.c_str());
}

void ReturnAside(const std::wstring& original, const std::wstring& backup) {
    // The Aside record is written before the move, so the file may never have left its place. Then
    // the original stays untouched, its read-only attribute included.
    if (::GetFileAttributesW(ExtendedLengthPath(backup).c_str()) == INVALID_FILE_ATTRIBUTES) return;
    MakeWritable(original);
    ::MoveFileExW(ExtendedLengthPath(backup).c_str(), ExtendedLengthPath(original).c_str(),
                  MOVEFILE_REPLACE_EXISTING);
}

// Opens the key that a Key or Value record names, in the registry view it was recorded with. An
// unknown root name or a failed call gives an empty handle, which the callers take as nothing to
// do.
UniqueHkey OpenPlace(const JournalRecord& record, REGSAM access, bool create) {
    UniqueHkey key;
    const HKEY root = RootOfName(record.a);
    if (!root) return key;
    const REGSAM view = static_cast<REGSAM>(std::wcstoul(record.b.c_str(), nullptr, 10));
    if (::RegOpenKeyExW(root, record.c.c_str(), 0, access | view, key.put()) == ERROR_SUCCESS) {
        return key;
    }
    key.reset();
    if (create && ::RegCreateKeyExW(root, record.c.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    access | view, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        key.reset();
    }
    return key;
}

void RestoreValue(const JournalRecord& record) {
    const bool existed = record.e != L"-";
    // The key is created again only for a value that has to be put back; deleting one needs no key
    // that is already gone.
    UniqueHkey key = OpenPlace(record, KEY_SET_VALUE, existed);
    if (!key) return;
    if (!existed) {
        ::RegDeleteValueW(key.get(), record.d.c_str());
        return;
    }
    std::string data;
    // Data that is not proper hex leaves the value as it stands now.
    if (!BytesOfHex(record.f, data)) return;
    // The type was stored as a decimal number, "1" for REG_SZ, and the bytes go back just as they
    // were read.
    const DWORD type = static_cast<DWORD>(std::wcstoul(record.e.c_str(), nullptr, 10));
    ::RegSetValueExW(key.get(), record.d.c_str(), 0, type,
                     reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
}

// A key this installation created goes again once it is empty.
void RemoveCreatedKey(const JournalRecord& record) {
    // "0" marks a key that was not there before; a key that existed is kept even when it is empty.
    if (record.d != L"0") return;
    {
        // The handle lives only in this block, so it is closed before the key is deleted below.
        UniqueHkey key = OpenPlace(record, KEY_READ, false);
        if (!key) return;
        DWORD subkeys = 0, values = 0;
        // The undo runs newest first, so the values recorded after this key have had their turn
        // already. Whatever is still in the key keeps it.
        if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            subkeys != 0 || values != 0) {
            return;
        }
    }
    // The key is deleted by name from its parent: Software\Tarn\Setup is split into Software\Tarn
    // and Setup. A key directly under the root has no backslash and is left.
    const size_t split = record.c.find_last_of(L'\\');
    if (split == std::wstring::npos) return;
    JournalRecord parent = record;
    parent.c = record.c.substr(0, split);
    UniqueHkey parentKey = OpenPlace(parent, KEY_ALL_ACCESS, false);
    if (parentKey) ::RegDeleteKeyW(parentKey.get(), record.c.substr(split + 1).c_str());
}

// After success: the files set aside are dropped, in the backup folder and
// beside the files outside the installation folder alike. The records name
// them, which spares listing the backup; its folders go deepest first, and
// only what no record names (a power cut's loss) needs the listing.
void DiscardBackups(const std::vector<JournalRecord>& records, const std::wstring& backupDir,
                    const std::unordered_set<std::wstring>& backupFolders = {}) {
    for (const JournalRecord& record : records) {
        if (record.kind == JournalRecord::Kind::Aside) DeleteSetAsideFile(record.b);
    }
    if (backupDir.empty()) return;
    std::vector<std::wstring> folders(backupFolders.begin(), backupFolders.end());
    // A folder's path is longer than its parent's, so sorting by length removes bin\x64 before
    // bin.
    std::sort(folders.begin(), folders.end(),
              [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
    for (const std::wstring& folder : folders) {
        ::RemoveDirectoryW(ExtendedLengthPath(folder).c_str());
    }
    // Only an empty folder can be removed this way, so a failure calls for the full walk.
    // UndoJournal passes no backupFolders, so there a backup with subfolders takes this path.
    if (!::RemoveDirectoryW(ExtendedLengthPath(WithoutTrailingBackslash(backupDir)).c_str())) {
        RemoveBackup(backupDir);
    }
}

bool HasCommit(const std::vector<JournalRecord>& records) {
    for (const JournalRecord& record : records) {
        if (record.kind == JournalRecord::Kind::Commit) return true;
    }
    return false;
}

// found separates an empty journal from one that could not be opened. A read error ends the loop
// like the end of the file, and what was read until then is returned.
std::string ReadWholeFile(const std::wstring& path, bool& found) {
    found = false;
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    found = true;
    std::string content;
    char buffer[64 * 1024];
    DWORD read = 0;
    while (::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    return content;
}

}  // namespace

InstallTransaction::~InstallTransaction() {
    // Leaving the scope with the transaction still active undoes the installation, so an early
    // return in the caller needs no clean-up of its own.
    if (active()) RollBack();
}

bool InstallTransaction::Begin(const std::wstring& workFolder, const std::wstring& installDir) {
    if (workFolder.empty() || installDir.empty()) return false;
    // The name is appended as it is, so workFolder has to end with a backslash.
    journalPath_ = workFolder + kJournalName;
    installDir_ = WithTrailingBackslash(installDir);
    wchar_t name[64];
    // Process id and tick count, both in hex, keep the folders of different runs apart: process
    // 0x1a4 at tick 0x5f00 gives ~TarnSetupBackup.1a4.5f00.
    std::swprintf(name, 64, L"~TarnSetupBackup.%lx.%llx", ::GetCurrentProcessId(),
                  static_cast<unsigned long long>(::GetTickCount()));
    backupDir_ = installDir_ + name + L'\\';
    // CREATE_ALWAYS empties a journal left by an interrupted run, so that run has to be recovered
    // before Begin is called.
    journal_.reset(::CreateFileW(journalPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!journal_) return false;
    JournalRecord begin;
    begin.kind = JournalRecord::Kind::Begin;
    begin.a = installDir_;
    begin.b = backupDir_;
    DWORD error = ERROR_SUCCESS;
    // The order matters: the Begin record is flushed to disk before the first folder is made, so a
    // recovery knows both folders however early the run ends.
    if (!Append(begin) || !::FlushFileBuffers(journal_.get()) ||
        !CreateFolders(installDir_, error) || !::CreateDirectoryW(backupDir_.c_str(), nullptr)) {
        RollBack();
        return false;
    }
    ::SetFileAttributesW(backupDir_.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return true;
}

// Callers must not make the change when this gives false, as nothing could undo it afterwards.
bool InstallTransaction::Append(const JournalRecord& record) {
    const std::string line = EncodeJournalRecord(record);
    // One lock covers the write and the push_back, so the file and records_ keep the same order
    // when several threads append.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (line.empty() || !journal_) return false;
    DWORD written = 0;
    if (!::WriteFile(journal_.get(), line.data(), static_cast<DWORD>(line.size()), &written,
                     nullptr) ||
        written != line.size()) {
        return false;
    }
    // Reached only once the complete line was written, so records_ holds nothing that the write to
    // the file refused.
    records_.push_back(record);
    return true;
}

bool InstallTransaction::CreateFolders(const std::wstring& folder, DWORD& error) {
    const std::wstring full = WithTrailingBackslash(folder);
    for (size_t at = full.find(L'\\'); at != std::wstring::npos; at = full.find(L'\\', at + 1)) {
        const std::wstring prefix = full.substr(0, at);
        const DWORD attributes = ::GetFileAttributesW(prefix.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            error = ERROR_ALREADY_EXISTS;
            return false;
        }
        JournalRecord record;
        record.kind = JournalRecord::Kind::Folder;
        record.a = prefix;
        if (!Append(record)) {
            error = ERROR_WRITE_FAULT;
            return false;
        }
        if (!::CreateDirectoryW(prefix.c_str(), nullptr)) {
            // Someone else made the folder after the check. That is good enough to go on, but it
            // stays out of createdFolders_, because it may hold files of others.
            if (::GetLastError() == ERROR_ALREADY_EXISTS) continue;
            error = ::GetLastError();
            return false;
        }
        const std::lock_guard<std::mutex> lock(createdMutex_);
        createdFolders_.insert(prefix);
    }
    return true;
}

// Tells whether nothing stands at path. In a folder this transaction created the answer is yes
// without asking the disk, so it does not take account of files the installation has put there
// itself.
bool InstallTransaction::NameIsFree(const std::wstring& path) const {
    const size_t split = path.find_last_of(L'\\');
    if (split != std::wstring::npos) {
        const std::lock_guard<std::mutex> lock(createdMutex_);
        if (createdFolders_.count(path.substr(0, split)) != 0) return true;
    }
    return ::GetFileAttributesW(ExtendedLengthPath(path).c_str()) == INVALID_FILE_ATTRIBUTES &&
           IsMissing(::GetLastError());
}

// To be called before part is created. The undo deletes both names, as it cannot tell whether the
// rename from part to path had taken place.
bool InstallTransaction::WillWriteNewFile(const std::wstring& part, const std::wstring& path) {
    JournalRecord record;
    record.kind = JournalRecord::Kind::NewFile;
    record.a = path;
    record.b = part;
    return Append(record);
}

bool InstallTransaction::WillWriteTemporary(const std::wstring& path) {
    JournalRecord record;
    record.kind = JournalRecord::Kind::Temp;
    record.a = path;
    return Append(record);
}

// The caller holds mutex_, because outsideCount_ is changed here.
std::wstring InstallTransaction::BackupPathOf(const std::wstring& path) {
    if (path.size() > installDir_.size() && IsSameOrInsideFolder(installDir_, path)) {
        return backupDir_ + path.substr(installDir_.size());
    }
    wchar_t suffix[32];
    // Staying beside the original keeps the rename in the same folder, and the counter keeps the
    // names apart: D:\x.lnk becomes D:\x.lnk~tarnsetup1, the next file ends in ~tarnsetup2.
    std::swprintf(suffix, 32, L"%ls%u", kOutsideBackupSuffix, ++outsideCount_);
    return path + suffix;
}

bool InstallTransaction::SetAside(const std::wstring& path, DWORD& error, bool& present) {
    const DWORD attributes = ::GetFileAttributesW(ExtendedLengthPath(path).c_str());
    present = attributes != INVALID_FILE_ATTRIBUTES;
    if (!present) {
        error = ::GetLastError();
        // A missing file is a success with present false. error holds the not-found code even
        // then, so only the return value tells a failure.
        return IsMissing(error);
    }
    // A folder is never moved to make room for a file.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = ERROR_ALREADY_EXISTS;
        return false;
    }
    JournalRecord record;
    record.kind = JournalRecord::Kind::Aside;
    record.a = path;
    {
        // Guards outsideCount_ and backupFolders_. The block ends before Append, which locks the
        // same mutex_ and must not be called with it held.
        const std::lock_guard<std::mutex> lock(mutex_);
        record.b = BackupPathOf(path);
        EnsureBackupFolder(record.b.substr(0, record.b.find_last_of(L'\\')));
    }
    if (!Append(record)) {
        error = ERROR_WRITE_FAULT;
        return false;
    }
    // A rename keeps the file's content, times and attributes untouched, and
    // fails while another program holds the file open.
    if (!::MoveFileExW(ExtendedLengthPath(path).c_str(), ExtendedLengthPath(record.b).c_str(), 0)) {
        error = ::GetLastError();
        return false;
    }
    return true;
}

bool InstallTransaction::MakeRoomFor(const std::wstring& path, DWORD& error) {
    bool present = false;
    if (!SetAside(path, error, present)) return false;
    // The Aside record is enough here, since the undo moves the old file back over the new one.
    // Only a name that was free needs a File record, which makes the undo delete what was put
    // there.
    if (present) return true;
    JournalRecord record;
    record.kind = JournalRecord::Kind::File;
    record.a = path;
    if (Append(record)) return true;
    error = ERROR_WRITE_FAULT;
    return false;
}

void InstallTransaction::EnsureBackupFolder(const std::wstring& folder) {
    // Made once each, parents first; only folders inside the backup.
    if (folder.size() <= backupDir_.size() || !IsSameOrInsideFolder(backupDir_, folder) ||
        !backupFolders_.insert(folder).second) {
        return;
    }
    // The recursion ends at a parent already in backupFolders_, or at the backup folder itself,
    // which Begin has made and which is shorter than backupDir_ with its backslash.
    EnsureBackupFolder(folder.substr(0, folder.find_last_of(L'\\')));
    ::CreateDirectoryW(ExtendedLengthPath(folder).c_str(), nullptr);
}

// Records the state of the key and of the named values, so it has to run before any of them is
// written.
bool InstallTransaction::WillWriteValues(const RegistryPlace& place,
                                         const std::vector<std::wstring>& names) {
    const wchar_t* rootName = NameOfRoot(place.root);
    if (!rootName) return false;
    JournalRecord key;
    key.kind = JournalRecord::Kind::Key;
    key.a = rootName;
    key.b = std::to_wstring(place.view);
    key.c = place.path;
    UniqueHkey opened;
    const bool exists =
        ::RegOpenKeyExW(place.root, place.path.c_str(), 0, KEY_QUERY_VALUE | place.view,
                        opened.put()) == ERROR_SUCCESS;
    if (!exists) opened.reset();
    key.d = exists ? L"1" : L"0";
    // The key's record goes before those of its values: the undo, running backwards, then settles
    // the values first and finds the key empty if nothing else is in it.
    if (!Append(key)) return false;
    for (const std::wstring& name : names) {
        JournalRecord value = key;
        value.kind = JournalRecord::Kind::Value;
        value.d = name;
        value.e = L"-";
        value.f.clear();
        DWORD type = 0, size = 0;
        // The first query gives only the size, the second the data. If the second fails the old
        // data is unknown, and the false return keeps the caller from overwriting it.
        if (exists && ::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, nullptr,
                                         &size) == ERROR_SUCCESS) {
            std::string data(size, '\0');
            if (::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
                return false;
            }
            // The second query sets size to the bytes it delivered, which can be fewer than
            // announced.
            data.resize(size);
            value.e = std::to_wstring(type);
            value.f = HexOf(data);
        }
        if (!Append(value)) return false;
    }
    // Old registry data exists nowhere but in the journal, unlike files, which also lie in the
    // backup folder. So it must reach the disk before the caller writes.
    return ::FlushFileBuffers(journal_.get()) != FALSE;
}

bool InstallTransaction::Commit() {
    JournalRecord commit;
    commit.kind = JournalRecord::Kind::Commit;
    // The flushed Commit record is the turning point: a run that ends before it is undone, one
    // that ends after it only has its backups dropped. The old files may therefore not be deleted
    // any earlier.
    if (!Append(commit) || !::FlushFileBuffers(journal_.get())) return false;
    DiscardBackups(records_, backupDir_, backupFolders_);
    End();
    return true;
}

void InstallTransaction::RollBack() {
    if (!active()) return;
    // The journal file is still there during the undo, so if the process ends midway, a later
    // recovery can run it again.
    UndoJournal(records_);
    End();
}

void InstallTransaction::End() {
    // The handle was opened without FILE_SHARE_DELETE, so the file cannot be deleted until it is
    // closed.
    journal_.reset();
    createdFolders_.clear();
    ::DeleteFileW(journalPath_.c_str());
    records_.clear();
}

void UndoJournal(const std::vector<JournalRecord>& records) {
    std::wstring installDir, backupDir;
    for (const JournalRecord& record : records) {
        if (record.kind == JournalRecord::Kind::Begin) {
            installDir = record.a;
            backupDir = record.b;
        }
    }
    // A committed run that ended before its clean-up is not undone; only the leftovers go.
    if (HasCommit(records)) {
        DiscardBackups(records, backupDir);
        return;
    }
    // Files and registry values first, newest first; then what a power cut
    // may have kept out of the journal comes back from the backup; the
    // folders last, once they hold nothing of this installation.
    // A new file's name that a later record set a file aside from held
    // that file: it has come back from the backup, and is not deleted.
    std::unordered_set<std::wstring> setAsideLater;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        switch (it->kind) {
            case JournalRecord::Kind::Temp:
            case JournalRecord::Kind::File:
                DeleteCreatedFile(it->a);
                break;
            case JournalRecord::Kind::NewFile:
                DeleteCreatedFile(it->b);
                // Take NewFile for a.dll, then Aside for a.dll. Walking back, the Aside returns
                // the old a.dll and notes its name, so the NewFile deletes only the temporary
                // name. Without the later Aside the name was free, and a.dll is deleted too.
                if (setAsideLater.count(it->a) == 0) DeleteCreatedFile(it->a);
                break;
            case JournalRecord::Kind::Aside:
                ReturnAside(it->a, it->b);
                // Noted even when the move never took place: the old file then still stands under
                // this name and must not be deleted either.
                setAsideLater.insert(it->a);
                break;
            case JournalRecord::Kind::Value:
                RestoreValue(*it);
                break;
            case JournalRecord::Kind::Key:
                RemoveCreatedKey(*it);
                break;
            default:
                break;
        }
    }
    ReturnBackup(backupDir, installDir);
    // Parents were recorded before their children, so going backwards removes the children first.
    // A folder that still holds something stays.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->kind == JournalRecord::Kind::Folder) {
            ::RemoveDirectoryW(ExtendedLengthPath(it->a).c_str());
        }
    }
}

bool RecoverInterruptedInstallation(const std::wstring& workFolder) {
    if (workFolder.empty()) return false;
    const std::wstring path = workFolder + kJournalName;
    bool found = false;
    const std::string content = ReadWholeFile(path, found);
    if (!found) return false;
    // The journal is deleted only after the undo, so a recovery cut short can start over.
    UndoJournal(ParseJournal(content));
    ::DeleteFileW(path.c_str());
    // True means that a journal was found and dealt with, also when it was committed and only its
    // backups were dropped.
    return true;
}

bool RecoverRecordedInstallation() {
    const std::wstring folder = RecordedSetupWorkFolder();
    const bool recovered = RecoverInterruptedInstallation(folder);
    // Comes last, because the recovery needs the recorded folder, and happens whether or not a
    // journal was found there.
    ForgetSetupWorkFolder(folder);
    return recovered;
}

}  // namespace tarn
