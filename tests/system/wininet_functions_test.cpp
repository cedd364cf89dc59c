/*
 * Checks that the WinINet function table is filled from the system folder's own library and that
 * UniqueInternet closes its handle through that table.
 */
#include "system/wininet_functions.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "system/handles.h"

namespace tarn {
namespace {

std::wstring Lower(std::wstring text) {
    for (auto& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

TEST(WinInetFunctions, LoadedFromSystem32) {
    const WinInetFunctions& net = WinInet();
    ASSERT_TRUE(net.complete());
    // GetModuleHandleW finds only modules already loaded, so WinInet() has to run first.
    HMODULE module = ::GetModuleHandleW(L"wininet.dll");
    ASSERT_NE(module, nullptr);
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(module, path, MAX_PATH);
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    // Both sides are lowered because the reported paths may differ in case.
    EXPECT_EQ(Lower(path), Lower(std::wstring(system) + L"\\wininet.dll"));
}

TEST(WinInetFunctions, UniqueInternetClosesThroughTheTable) {
    const WinInetFunctions& net = WinInet();
    ASSERT_TRUE(net.complete());
    UniqueInternet session(
        net.internetOpenW(L"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    ASSERT_TRUE(session);
    // Kept aside because the session gives up its handle on reset, and the second close needs it.
    HINTERNET raw = session.get();
    session.reset();
    EXPECT_FALSE(session);
    // A second close of the same handle fails: the first one happened.
    EXPECT_FALSE(net.internetCloseHandle(raw));
}

}  // namespace
}  // namespace tarn
