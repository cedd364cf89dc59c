// The Windows Firewall exception for the product's screen-mirroring program
// and the web port it serves.
#pragma once

#include <memory>
#include <string>

namespace tarn {

inline constexpr long kWebPort = 80;
inline constexpr int kProtocolTcp = 6;
inline constexpr wchar_t kWebPortEntryName[] = L"WWW";

// State of one entry in the firewall profile.
enum class FirewallEntry { kUnreadable, kAbsent, kDisabled, kEnabled };

// The current firewall profile, reduced to what the exception needs. The real
// one speaks to the Windows Firewall; Wine stores nothing there, so tests
// use a fake.
class FirewallProfile {
public:
    virtual ~FirewallProfile() = default;
    // The authorised-application entry for imagePath; kUnreadable when the
    // list itself cannot be had.
    virtual FirewallEntry FindApplication(const std::wstring& imagePath) = 0;
    // Adds an authorised application, other fields at the firewall's
    // defaults; true when the firewall took it.
    virtual bool AddApplication(const std::wstring& imagePath, const std::wstring& name) = 0;
    // The globally open port entry for port and protocol number.
    virtual FirewallEntry FindOpenPort(long port, int protocol) = 0;
    // Adds a globally open port, other fields at the firewall's defaults.
    virtual bool AddOpenPort(long port, int protocol, const std::wstring& name) = 0;
};

// The local policy's current profile; null when the firewall manager, the
// policy or the profile cannot be had. COM must be initialised.
std::unique_ptr<FirewallProfile> OpenCurrentFirewallProfile();

// Authorises imagePath under name, then opens TCP port 80 as "WWW"; entries
// already present and enabled are left alone. True when both hold; a failed
// first step skips the second.
bool EnsureFirewallException(FirewallProfile& profile, const std::wstring& imagePath,
                             const std::wstring& name);

using FirewallProfileOpener = std::unique_ptr<FirewallProfile> (*)();

// Initialises COM for its own duration and makes the exception in the current
// profile; false when COM, the profile or either entry fails.
bool AddFirewallException(const std::wstring& imagePath, const std::wstring& name,
                          FirewallProfileOpener open = OpenCurrentFirewallProfile);

}  // namespace tarn
