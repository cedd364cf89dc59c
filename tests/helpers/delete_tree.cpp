// Test helper: DeleteFolderTree on the folder given.
#include "install/folder_tree.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    tarn::DeleteFolderTree(argv[1]);
    return 0;
}
