#include "install/firewall.h"

#include <windows.h>

#include "system/handles.h"

namespace tarn {
namespace {

// A present but disabled entry lets nothing through, so it is added again
// like a missing one.
bool NeedsAdding(FirewallEntry found) {
    return found == FirewallEntry::kAbsent || found == FirewallEntry::kDisabled;
}

}  // namespace

bool EnsureFirewallException(FirewallProfile& profile, const std::wstring& imagePath,
                             const std::wstring& name) {
    const FirewallEntry application = profile.FindApplication(imagePath);
    if (application == FirewallEntry::kUnreadable) return false;
    if (NeedsAdding(application) && !profile.AddApplication(imagePath, name)) return false;

    const FirewallEntry port = profile.FindOpenPort(kWebPort, kProtocolTcp);
    if (port == FirewallEntry::kUnreadable) return false;
    if (NeedsAdding(port) && !profile.AddOpenPort(kWebPort, kProtocolTcp, kWebPortEntryName)) {
        return false;
    }
    return true;
}

bool AddFirewallException(const std::wstring& imagePath, const std::wstring& name,
                          FirewallProfileOpener open) {
    // A thread already in the multithreaded apartment can use the firewall
    // objects as it is.
    ComScope com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (!com.ok() && com.result() != RPC_E_CHANGED_MODE) return false;
    std::unique_ptr<FirewallProfile> profile = open();
    return profile && EnsureFirewallException(*profile, imagePath, name);
}

}  // namespace tarn
