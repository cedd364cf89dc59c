// A test seam of DeleteFolderTree: called after a folder has been listed
// and before each of its entries is opened, so that a test can replace the
// entry in that gap. Never set outside tests.
#pragma once

#include <string>

namespace tarn {

// folder: the path of the folder being emptied; name: the entry next.
using FolderTreeEntryHook = void (*)(const std::wstring& folder, const std::wstring& name);

// Null removes the hook.
void SetFolderTreeEntryHookForTests(FolderTreeEntryHook hook);

}  // namespace tarn
