// Test helper: DeleteFolderTree on the folder given. With a name and a flag
// file, it stops before opening the entry of that name: it creates the flag
// file and goes on once the test has removed it (having exchanged the entry).
#include <windows.h>

#include <string>

#include "install/folder_tree.h"
#include "install/folder_tree_hook.h"

namespace {

std::wstring pauseName;
std::wstring flagPath;

void PauseAtEntry(const std::wstring&, const std::wstring& name) {
    if (name != pauseName) return;
    HANDLE flag = ::CreateFileW(flagPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (flag != INVALID_HANDLE_VALUE) ::CloseHandle(flag);
    for (int waited = 0;
         waited < 600 && ::GetFileAttributesW(flagPath.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++waited) {
        ::Sleep(50);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 4) return 2;
    if (argc == 4) {
        pauseName = argv[2];
        flagPath = argv[3];
        tarn::SetFolderTreeEntryHookForTests(PauseAtEntry);
    }
    tarn::DeleteFolderTree(argv[1]);
    return 0;
}
