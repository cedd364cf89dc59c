#include "app/startup.h"

#include "app/command_line.h"
#include "app/debug_privilege.h"
#include "app/installer_config.h"
#include "app/single_instance.h"
#include "app/skin_setup.h"
#include "kit/paint_manager.h"
#include "system/handles.h"

namespace tarn {

int RunInstaller(HINSTANCE instance) {
    UniqueHandle instanceMutex = AcquireSingleInstance();
    if (!instanceMutex) return exit_codes::kAnotherInstance;

    // Scopes end in reverse order: OLE, then COM, then the mutex.
    ComScope com(COINIT_APARTMENTTHREADED);
    if (!com.ok()) return exitCode;
    OleScope ole;
    kit::CPaintManagerUI::SetInstance(instance);

    ParseCommandLine(SplitCommandLine(::GetCommandLineW()), Config());
    SetUpSkin(instance);

    EnableDebugPrivilege();
    // The kit's cached images hold COM objects: they go before COM does.
    kit::CPaintManagerUI::Shutdown();
    return exitCode;
}

}  // namespace tarn
