/*
 * Tests the firewall exception in two layers. EnsureFirewallException runs against FakeProfile,
 * which answers from preset states and records each lookup and addition, so the tests can check
 * which steps were taken as well as the result. AddFirewallException is run on threads of its own
 * with ProbingOpener in place of the real opener, to see how COM is set up around the profile and
 * what state the thread is left in.
 */
#include "install/firewall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <thread>
#include <vector>

namespace tarn {
namespace {

const std::wstring kImage = L"C:\\Program Files\\TarnTools9\\TarnAirPlay.exe";

// A profile holding one application entry and one port-80 entry in the
// states a row asks for; what is added is recorded.
class FakeProfile : public FirewallProfile {
public:
    // The answer is the preset state whatever was added before, so adding an entry does not make a
    // later lookup find it.
    FirewallEntry FindApplication(const std::wstring& imagePath) override {
        lookedUpImages.push_back(imagePath);
        return application;
    }
    bool AddApplication(const std::wstring& imagePath, const std::wstring& name) override {
        addedApplications.push_back(imagePath + L"|" + name);
        return applicationAddWorks;
    }
    FirewallEntry FindOpenPort(long port, int protocol) override {
        lookedUpPorts.push_back(std::to_wstring(port) + L"/" + std::to_wstring(protocol));
        return port80;
    }
    bool AddOpenPort(long port, int protocol, const std::wstring& name) override {
        // Recorded before the outcome is known, so a refused addition still shows up as an
        // attempt. Protocol 6 is TCP, and an entry for port 80 reads "80/6|WWW".
        addedPorts.push_back(std::to_wstring(port) + L"/" + std::to_wstring(protocol) + L"|" +
                             name);
        return portAddWorks;
    }

    // The defaults describe a machine with neither entry, where both additions succeed.
    FirewallEntry application = FirewallEntry::kAbsent;
    FirewallEntry port80 = FirewallEntry::kAbsent;
    bool applicationAddWorks = true;
    bool portAddWorks = true;
    std::vector<std::wstring> lookedUpImages;
    std::vector<std::wstring> lookedUpPorts;
    std::vector<std::wstring> addedApplications;
    std::vector<std::wstring> addedPorts;
};

TEST(Firewall, EntriesAreAddedOnlyWhereMissingOrDisabled) {
    using E = FirewallEntry;
    // The four members after the label set up the fake profile; the rest are what the call must
    // return and which steps it must have taken.
    struct Case {
        const char* what;
        E application;
        E port;
        bool applicationAddWorks;
        bool portAddWorks;
        bool result;
        bool applicationAdded;
        bool portLookedUp;
        bool portAdded;
    };
    // The application is handled first, and a failure there ends the call before the port is
    // looked up. A disabled entry is added again like an absent one. An unreadable list means
    // failure without an attempt to add, because the state of the entry is not known.
    const Case cases[] = {
        {"nothing there", E::kAbsent, E::kAbsent, true, true, true, true, true, true},
        {"both present and enabled", E::kEnabled, E::kEnabled, true, true, true, false, true,
         false},
        {"application disabled", E::kDisabled, E::kEnabled, true, true, true, true, true, false},
        // The port entry may carry any name: its presence alone counts.
        {"port present under another name", E::kAbsent, E::kEnabled, true, true, true, true, true,
         false},
        {"port disabled", E::kEnabled, E::kDisabled, true, true, true, false, true, true},
        {"applications unreadable", E::kUnreadable, E::kAbsent, true, true, false, false, false,
         false},
        {"application refused", E::kAbsent, E::kAbsent, false, true, false, true, false, false},
        {"ports unreadable", E::kEnabled, E::kUnreadable, true, true, false, false, true, false},
        {"port refused", E::kEnabled, E::kAbsent, true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        FakeProfile profile;
        profile.application = c.application;
        profile.port80 = c.port;
        profile.applicationAddWorks = c.applicationAddWorks;
        profile.portAddWorks = c.portAddWorks;

        EXPECT_EQ(EnsureFirewallException(profile, kImage, L"TarnAirPlay"), c.result) << c.what;
        // Exactly one lookup with the unchanged path, in every row.
        EXPECT_EQ(profile.lookedUpImages, std::vector<std::wstring>{kImage}) << c.what;
        EXPECT_EQ(profile.addedApplications,
                  c.applicationAdded ? std::vector<std::wstring>{kImage + L"|TarnAirPlay"}
                                     : std::vector<std::wstring>{})
            << c.what;
        EXPECT_EQ(profile.lookedUpPorts,
                  c.portLookedUp ? std::vector<std::wstring>{L"80/6"} : std::vector<std::wstring>{})
            << c.what;
        EXPECT_EQ(profile.addedPorts, c.portAdded ? std::vector<std::wstring>{L"80/6|WWW"}
                                                  : std::vector<std::wstring>{})
            << c.what;
    }
}

// What the opener saw of COM on its thread, and the profile it hands out.
struct OpenerProbe {
    // Starts as a failure, so an opener that was never called cannot pass for one that found COM
    // ready.
    HRESULT apartmentQuery = E_FAIL;
    APTTYPE apartment = APTTYPE_CURRENT;
    bool giveProfile = true;
    int calls = 0;
};
// ProbingOpener takes no arguments and reports through this variable. Each test resets it before
// starting its thread and reads it after the join, so no lock is needed.
OpenerProbe probe;

std::unique_ptr<FirewallProfile> ProbingOpener() {
    ++probe.calls;
    APTTYPEQUALIFIER qualifier;
    // Asked from inside the opener, this shows the COM state AddFirewallException has set up by
    // the time it needs a profile.
    probe.apartmentQuery = ::CoGetApartmentType(&probe.apartment, &qualifier);
    if (!probe.giveProfile) return nullptr;
    // Both entries are enabled, so the call succeeds without adding anything and its result
    // depends on COM and the opener alone.
    auto profile = std::make_unique<FakeProfile>();
    profile->application = FirewallEntry::kEnabled;
    profile->port80 = FirewallEntry::kEnabled;
    return profile;
}

HRESULT ApartmentQuery() {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    return ::CoGetApartmentType(&type, &qualifier);
}

TEST(Firewall, ComIsHeldOnlyWhileTheProfileIsUsed) {
    probe = {};
    bool result = false;
    HRESULT afterwards = S_OK;
    // A new thread has not initialised COM, whatever the thread running the tests has done. The
    // second query must run on that same thread before it ends, since COM is initialised per
    // thread.
    std::thread([&] {
        result = AddFirewallException(kImage, L"TarnAirPlay", ProbingOpener);
        afterwards = ApartmentQuery();
    }).join();
    EXPECT_TRUE(result);
    EXPECT_EQ(probe.apartmentQuery, S_OK);
    // The first single-threaded apartment of the process is the main one.
    EXPECT_TRUE(probe.apartment == APTTYPE_STA || probe.apartment == APTTYPE_MAINSTA)
        << probe.apartment;
    EXPECT_EQ(afterwards, CO_E_NOTINITIALIZED);
}

// A thread in the multithreaded apartment cannot be switched to a single-threaded one:
// CoInitializeEx then fails with RPC_E_CHANGED_MODE. That must not stop the work, and it must not
// be paired with a CoUninitialize, which would take away the caller's own COM.
TEST(Firewall, ThreadAlreadyMultithreadedGoesOnAndKeepsItsCom) {
    probe = {};
    bool result = false;
    HRESULT initialised = E_FAIL;
    HRESULT afterwards = E_FAIL;
    std::thread([&] {
        initialised = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        result = AddFirewallException(kImage, L"TarnAirPlay", ProbingOpener);
        afterwards = ApartmentQuery();
        if (SUCCEEDED(initialised)) ::CoUninitialize();
    }).join();
    // S_OK and not S_FALSE: this was the first initialisation on the thread, so a single surplus
    // CoUninitialize would be enough to end it and show in the query afterwards.
    ASSERT_EQ(initialised, S_OK);
    EXPECT_TRUE(result);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.apartment, APTTYPE_MTA);
    EXPECT_EQ(afterwards, S_OK);
}

TEST(Firewall, ProfileThatCannotBeOpenedFails) {
    probe = {};
    probe.giveProfile = false;
    // Starts as true, so the false expected below has to come from the call.
    bool result = true;
    std::thread([&] {
        result = AddFirewallException(kImage, L"TarnAirPlay", ProbingOpener);
    }).join();
    EXPECT_FALSE(result);
    // The opener was reached, so the failure comes from its null profile and not from an earlier
    // step.
    EXPECT_EQ(probe.calls, 1);
}

}  // namespace
}  // namespace tarn
