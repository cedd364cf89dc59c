#include "app/dll_search.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tarn {
namespace {

// tarn_planted.dll lies beside the test program, as a planted DLL lies
// beside a downloaded installer.
TEST(DllSearch, PlantedDllBesideTheProgramIsNoLongerLoaded) {
    HMODULE before = ::LoadLibraryW(L"tarn_planted.dll");
    ASSERT_NE(before, nullptr) << "the planted DLL should load before the restriction";
    ::FreeLibrary(before);

    EXPECT_TRUE(RestrictDllSearchToSystem32());
    EXPECT_EQ(::LoadLibraryW(L"tarn_planted.dll"), nullptr);
    // System DLLs still load.
    HMODULE system = ::LoadLibraryW(L"version.dll");
    EXPECT_NE(system, nullptr);
    if (system) ::FreeLibrary(system);
}

}  // namespace
}  // namespace tarn
