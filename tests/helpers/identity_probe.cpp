// Test helper: prints what the usage report would say about this machine,
// one "name=value" line each.
#include <cstdio>

#include "report/system_identity.h"
#include "report/text_encoding.h"

int wmain() {
    using namespace tarn;
    OsVersion version = OsVersionText();
    std::printf("guid=%s\n", ToUtf8(GetMachineGuid()).c_str());
    std::printf("version=%s\n", ToUtf8(version.text).c_str());
    std::printf("server=%d\n", version.server ? 1 : 0);
    std::printf("is64=%d\n", Is64BitWindows() ? 1 : 0);
    return 0;
}
