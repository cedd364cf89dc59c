// The firewall profile seam over the Windows Firewall COM objects.
#include <windows.h>

#include <netfw.h>

#include "install/firewall.h"
#include "system/handles.h"

namespace tarn {
namespace {

// A failed lookup and a failed read of the enabled flag both count as absent, which makes
// EnsureFirewallException add the entry. A lookup that succeeds without an object leaves the flag
// at VARIANT_FALSE and so counts as disabled, with the same outcome.
FirewallEntry EntryState(HRESULT found, VARIANT_BOOL enabled) {
    if (FAILED(found)) return FirewallEntry::kAbsent;
    return enabled != VARIANT_FALSE ? FirewallEntry::kEnabled : FirewallEntry::kDisabled;
}

// Fetches the list from the profile on every call instead of keeping it. The object holds a COM
// reference, so it must be destroyed before COM is uninitialised; AddFirewallException ensures
// this by declaring its ComScope first.
class ComFirewallProfile : public FirewallProfile {
public:
    explicit ComFirewallProfile(ComPtr<INetFwProfile> profile) : profile_(std::move(profile)) {}

    FirewallEntry FindApplication(const std::wstring& imagePath) override {
        ComPtr<INetFwAuthorizedApplications> applications;
        if (FAILED(profile_->get_AuthorizedApplications(applications.put()))) {
            return FirewallEntry::kUnreadable;
        }
        UniqueBstr path(::SysAllocString(imagePath.c_str()));
        // SysAllocString gives null when memory runs out. Nothing was looked up then, so the
        // answer is unreadable rather than absent, and the caller stops instead of adding an
        // entry.
        if (!path) return FirewallEntry::kUnreadable;
        // A missing entry is an error answer from the lookup.
        ComPtr<INetFwAuthorizedApplication> application;
        HRESULT found = applications->Item(path.get(), application.put());
        VARIANT_BOOL enabled = VARIANT_FALSE;
        // The result of reading the flag replaces that of the lookup, so EntryState judges both
        // through one value.
        if (SUCCEEDED(found) && application) found = application->get_Enabled(&enabled);
        return EntryState(found, enabled);
    }

    bool AddApplication(const std::wstring& imagePath, const std::wstring& name) override {
        ComPtr<INetFwAuthorizedApplications> applications;
        if (FAILED(profile_->get_AuthorizedApplications(applications.put()))) return false;
        ComPtr<INetFwAuthorizedApplication> application;
        if (FAILED(::CoCreateInstance(__uuidof(NetFwAuthorizedApplication), nullptr,
                                      CLSCTX_INPROC_SERVER, __uuidof(INetFwAuthorizedApplication),
                                      application.put_void()))) {
            return false;
        }
        UniqueBstr path(::SysAllocString(imagePath.c_str()));
        UniqueBstr label(::SysAllocString(name.c_str()));
        if (!path || !label) return false;
        // The new object is blank until its path and name are set, and it takes effect only once
        // added to the list. The && chain stops at the first failure, so a half-filled entry is
        // never added.
        return SUCCEEDED(application->put_ProcessImageFileName(path.get())) &&
               SUCCEEDED(application->put_Name(label.get())) &&
               SUCCEEDED(applications->Add(application.get()));
    }

    FirewallEntry FindOpenPort(long port, int protocol) override {
        ComPtr<INetFwOpenPorts> ports;
        if (FAILED(profile_->get_GloballyOpenPorts(ports.put()))) return FirewallEntry::kUnreadable;
        ComPtr<INetFwOpenPort> entry;
        // Port and protocol together form the key: the same port number under UDP is a different
        // entry. The protocol number 6 is also the value of NET_FW_IP_PROTOCOL_TCP, so the cast
        // needs no mapping.
        HRESULT found = ports->Item(port, static_cast<NET_FW_IP_PROTOCOL>(protocol), entry.put());
        VARIANT_BOOL enabled = VARIANT_FALSE;
        if (SUCCEEDED(found) && entry) found = entry->get_Enabled(&enabled);
        return EntryState(found, enabled);
    }

    bool AddOpenPort(long port, int protocol, const std::wstring& name) override {
        ComPtr<INetFwOpenPorts> ports;
        if (FAILED(profile_->get_GloballyOpenPorts(ports.put()))) return false;
        ComPtr<INetFwOpenPort> entry;
        if (FAILED(::CoCreateInstance(__uuidof(NetFwOpenPort), nullptr, CLSCTX_INPROC_SERVER,
                                      __uuidof(INetFwOpenPort), entry.put_void()))) {
            return false;
        }
        UniqueBstr label(::SysAllocString(name.c_str()));
        if (!label) return false;
        // As for applications, Add comes last so that the list receives the entry only with port,
        // protocol and name in place.
        return SUCCEEDED(entry->put_Port(port)) &&
               SUCCEEDED(entry->put_Protocol(static_cast<NET_FW_IP_PROTOCOL>(protocol))) &&
               SUCCEEDED(entry->put_Name(label.get())) && SUCCEEDED(ports->Add(entry.get()));
    }

private:
    ComPtr<INetFwProfile> profile_;
};

}  // namespace

// Walks from manager to policy to profile, each obtained from the one before. The manager and
// policy references are released on return; the profile's moves into the returned object.
std::unique_ptr<FirewallProfile> OpenCurrentFirewallProfile() {
    ComPtr<INetFwMgr> manager;
    if (FAILED(::CoCreateInstance(__uuidof(NetFwMgr), nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(INetFwMgr), manager.put_void()))) {
        return nullptr;
    }
    ComPtr<INetFwPolicy> policy;
    // The pointer is tested as well as the result, since the next step calls through it.
    if (FAILED(manager->get_LocalPolicy(policy.put())) || !policy) return nullptr;
    ComPtr<INetFwProfile> profile;
    if (FAILED(policy->get_CurrentProfile(profile.put())) || !profile) return nullptr;
    return std::make_unique<ComFirewallProfile>(std::move(profile));
}

}  // namespace tarn
