// Recursive folder removal and creation, as far as Windows allows.
#pragma once

#include <windows.h>

#include <string>

namespace tarn {

struct FolderTreeResult {
    enum class Status { Made, NoneNeeded, Failed };
    Status status = Status::NoneNeeded;
    DWORD error = ERROR_SUCCESS;  // of the first failed creation

    [[nodiscard]] bool failed() const { return status == Status::Failed; }
};

// Creates every missing folder along the path. On failure the system error
// is also left as the thread's last error.
FolderTreeResult CreateFolderTree(const std::wstring& path);

// Removes the folder with its contents as far as allowed: hidden, system
// and read-only files stay, and with them the folders that hold them. A
// drive root is never emptied. Every entry is opened through the handle of
// the folder holding it and judged on its own handle, never following a
// link: links to folders elsewhere, the folder itself included, are
// removed without touching what they point to, and an entry exchanged
// after the listing is left alone.
void DeleteFolderTree(const std::wstring& folder);

}  // namespace tarn
