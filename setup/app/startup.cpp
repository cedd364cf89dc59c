#include "app/startup.h"

#include "app/command_line.h"
#include "app/debug_privilege.h"
#include "app/installer_config.h"
#include "app/single_instance.h"
#include "system/handles.h"

namespace tarn {

int RunInstaller(HINSTANCE) {
    UniqueHandle instanceMutex = AcquireSingleInstance();
    if (!instanceMutex) return exit_codes::kAnotherInstance;

    // Scopes end in reverse order: OLE, then COM, then the mutex.
    ComScope com(COINIT_APARTMENTTHREADED);
    if (!com.ok()) return exitCode;
    OleScope ole;

    ParseCommandLine(SplitCommandLine(::GetCommandLineW()), Config());

    EnableDebugPrivilege();
    return exitCode;
}

}  // namespace tarn
