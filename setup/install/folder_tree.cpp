#include "install/folder_tree.h"

#include <winternl.h>

#include <vector>

#include "install/folder_tree_hook.h"
#include "install/folder_tree_rules.h"
#include "system/file_presence.h"
#include "system/handles.h"
#include "system/late_bound.h"
#include "system/path_text.h"

namespace tarn {
namespace {

// Enough to remove an entry and to tell what it is; folders are also listed.
constexpr ACCESS_MASK kEntryAccess = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ACCESS_MASK kFolderAccess = kEntryAccess | FILE_LIST_DIRECTORY;
constexpr ACCESS_MASK kListAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FolderTreeEntryHook entryHook = nullptr;

bool IsDots(const std::wstring& name) {
    return name == L"." || name == L"..";
}

struct ListedEntry {
    std::wstring name;
    TreeEntryFacts facts;
};

// Never follows a link: the handle is the link itself where there is one.
UniqueFile OpenByPath(const std::wstring& path, ACCESS_MASK access) {
    return UniqueFile(
        ::CreateFileW(ExtendedLengthPath(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// The entry name inside the folder held open: looked up from that handle,
// so that no folder on the way can be exchanged for a link meanwhile.
UniqueFile OpenInFolder(HANDLE folder, const std::wstring& folderPath, const std::wstring& name,
                        ACCESS_MASK access) {
    const auto ntCreateFile = LateBound().ntCreateFile;
    if (!ntCreateFile) return OpenByPath(folderPath + L'\\' + name, access);
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status = {};
    HANDLE opened = nullptr;
    const NTSTATUS result = ntCreateFile(
        &opened, access, &object, &status, nullptr, 0, kShareAll, FILE_OPEN,
        FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT,
        nullptr, 0);
    return UniqueFile(result >= 0 && opened ? opened : INVALID_HANDLE_VALUE);
}

// A file held open by a program that shares no reading still lets its
// deletion be asked for; a folder that may not be deleted itself may still
// be emptied.
template <typename Open>
UniqueFile OpenEntry(Open open) {
    for (const ACCESS_MASK access : {kFolderAccess, kEntryAccess, kListAccess}) {
        UniqueFile handle = open(access);
        if (handle) return handle;
    }
    return UniqueFile();
}

bool Describe(HANDLE handle, TreeEntryFacts& facts) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    facts.attributes = info.dwFileAttributes;
    facts.id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// Marks the entry for deletion through its handle: it goes when the handle
// closes. A read-only file and a folder that is not empty refuse.
void DeleteThrough(HANDLE handle) {
    const auto setInformation = LateBound().setFileInformationByHandle;
    if (!setInformation) return;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    setInformation(handle, FileDispositionInfo, &disposition, sizeof(disposition));
}

// The whole listing first: entries removed while listing could make the
// system skip others.
std::vector<ListedEntry> ListFolder(HANDLE folder) {
    std::vector<ListedEntry> entries;
    const auto query = LateBound().getFileInformationByHandleEx;
    if (!query) return entries;
    std::vector<LONGLONG> buffer(64 * 1024 / sizeof(LONGLONG));
    const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(LONGLONG));
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    while (query(folder, kind, buffer.data(), bytes)) {
        kind = FileIdBothDirectoryInfo;
        const auto* at = reinterpret_cast<const BYTE*>(buffer.data());
        for (;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            ListedEntry listed;
            listed.name.assign(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            listed.facts.attributes = entry->FileAttributes;
            listed.facts.id = static_cast<std::uint64_t>(entry->FileId.QuadPart);
            if (!IsDots(listed.name)) entries.push_back(std::move(listed));
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    return entries;
}

void EmptyFolder(HANDLE folder, const std::wstring& path) {
    for (const ListedEntry& entry : ListFolder(folder)) {
        if (entryHook) entryHook(path, entry.name);
        UniqueFile handle = OpenEntry(
            [&](ACCESS_MASK access) { return OpenInFolder(folder, path, entry.name, access); });
        TreeEntryFacts opened;
        if (!handle || !Describe(handle.get(), opened)) continue;
        switch (DecideTreeEntry(entry.facts, opened)) {
            case TreeEntryAction::Descend:
                EmptyFolder(handle.get(), path + L'\\' + entry.name);
                DeleteThrough(handle.get());
                break;
            case TreeEntryAction::RemoveLink:
            case TreeEntryAction::DeleteFile:
                DeleteThrough(handle.get());
                break;
            case TreeEntryAction::Keep:
            case TreeEntryAction::Changed:
                break;
        }
    }
}

}  // namespace

void SetFolderTreeEntryHookForTests(FolderTreeEntryHook hook) {
    entryHook = hook;
}

FolderTreeResult CreateFolderTree(const std::wstring& path) {
    const std::wstring full = WithTrailingBackslash(path);
    FolderTreeResult result;
    for (size_t at = full.find(L'\\'); at != std::wstring::npos; at = full.find(L'\\', at + 1)) {
        const std::wstring prefix = full.substr(0, at);
        if (PathExists(prefix)) continue;
        if (!::CreateDirectoryW(prefix.c_str(), nullptr)) {
            DWORD error = ::GetLastError();
            // Made by another thread since it was looked at.
            if (error == ERROR_ALREADY_EXISTS && PathExists(prefix) && !FileExists(prefix))
                continue;
            result.status = FolderTreeResult::Status::Failed;
            result.error = error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
            ::SetLastError(result.error);
            return result;
        }
        result.status = FolderTreeResult::Status::Made;
    }
    return result;
}

void DeleteFolderTree(const std::wstring& folder) {
    // "C:\" and the like: a drive root is neither emptied nor removed.
    if (folder.size() <= 3) return;
    const std::wstring base = WithoutTrailingBackslash(folder);
    UniqueFile top = OpenEntry([&](ACCESS_MASK access) { return OpenByPath(base, access); });
    TreeEntryFacts opened;
    if (!top || !Describe(top.get(), opened) || !(opened.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return;
    }
    // The listing of the folder above tells a Linux link under Wine.
    TreeEntryFacts named;
    named.attributes = ::GetFileAttributesW(ExtendedLengthPath(base).c_str());
    if (named.attributes == INVALID_FILE_ATTRIBUTES) named.attributes = opened.attributes;
    named.id = opened.id;
    const TreeEntryAction action = DecideTreeEntry(named, opened);
    if (action == TreeEntryAction::Descend) EmptyFolder(top.get(), base);
    if (action == TreeEntryAction::Descend || action == TreeEntryAction::RemoveLink) {
        DeleteThrough(top.get());
    }
}

}  // namespace tarn
