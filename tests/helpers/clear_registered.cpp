// Test helper: removes the installation folder that a product key names, as
// the removal of an earlier installation does.
//   clear_registered <key name below Software\>
#include <cstdio>

#include "install/registered_folder_removal.h"
#include "install/registry.h"
#include "report/text_encoding.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const std::wstring folder = tarn::ReadAppPath(argv[1]);
    const bool cleared = !folder.empty() && tarn::EndAndDeleteRegisteredFolder(folder);
    std::printf("folder=[%s] cleared=%d\n", tarn::ToUtf8(folder).c_str(), cleared ? 1 : 0);
    return 0;
}
