// The debug privilege, which lets the installer end product processes of
// other sessions and users.
#pragma once

namespace tarn {

// Enables SeDebugPrivilege on the process token and tells the debugger
// output how that went. True when enabled.
bool EnableDebugPrivilege();

}  // namespace tarn
