#include "install/folder_tree.h"

#include "system/file_presence.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {
namespace {

bool IsDots(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

}  // namespace

FolderTreeResult CreateFolderTree(const std::wstring& path) {
    const std::wstring full = WithTrailingBackslash(path);
    FolderTreeResult result;
    for (size_t at = full.find(L'\\'); at != std::wstring::npos; at = full.find(L'\\', at + 1)) {
        const std::wstring prefix = full.substr(0, at);
        if (PathExists(prefix)) continue;
        if (!::CreateDirectoryW(prefix.c_str(), nullptr)) {
            DWORD error = ::GetLastError();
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
    const std::wstring base = WithoutTrailingBackslash(folder);
    // "C:\" and the like: never look inside a drive root.
    if (folder.size() > 3) {
        WIN32_FIND_DATAW entry = {};
        UniqueFind find(::FindFirstFileW((base + L"\\*").c_str(), &entry));
        if (!find) return;
        do {
            if (IsDots(entry.cFileName)) continue;
            const std::wstring path = base + L'\\' + entry.cFileName;
            const DWORD attributes = entry.dwFileAttributes;
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A junction or folder link is removed as a link; following it
                // would empty a folder outside the tree.
                if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) DeleteFolderTree(path);
                ::RemoveDirectoryW(path.c_str());
            } else if (!(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find.get(), &entry));
    }
    if (PathExists(folder)) ::RemoveDirectoryW(folder.c_str());
}

}  // namespace tarn
