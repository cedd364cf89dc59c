/*
 * Checks how the system is identified: version text and server flag, ARM64 and 64-bit answers, and
 * GUID text. The table tests feed fixed records and codes to OsVersionFromRecord, IsArm64From and
 * Is64BitFrom, so they give the same result on any machine. The "This" tests ask the running
 * system instead and hold only where it is x64 and reports version 10.0.
 */
#include "report/system_identity.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/version_record.h"

namespace tarn {
namespace {

constexpr auto Record = testing_support::VersionRecord;

TEST(SystemIdentity, VersionTextFromRecords) {
    struct Case {
        OSVERSIONINFOEXW record;
        const wchar_t* text;
        bool server;
    };
    // Build 22000 is the first to read 11.0; 21999 still reads 10.0, though both records say 10.0.
    // Only VER_NT_SERVER sets the server flag, so a domain controller gives false.
    const Case cases[] = {
        {Record(10, 0, 22000, VER_NT_WORKSTATION), L"11.0", false},
        {Record(10, 0, 22631, VER_NT_WORKSTATION), L"11.0", false},
        {Record(10, 0, 21999, VER_NT_WORKSTATION), L"10.0", false},
        {Record(10, 0, 19045, VER_NT_SERVER), L"10.0", true},
        {Record(10, 0, 20348, VER_NT_DOMAIN_CONTROLLER), L"10.0", false},
        {Record(6, 3, 9600, VER_NT_WORKSTATION), L"6.3", false},
        {Record(6, 1, 7601, VER_NT_WORKSTATION), L"6.1", false},
        {Record(5, 1, 2600, VER_NT_WORKSTATION), L"5.1", false},
    };
    for (const auto& c : cases) {
        // The row number comes from the address of c, which works only while c is a reference into
        // the array; a copy would give a meaningless number.
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        OsVersion version = OsVersionFromRecord(c.record);
        EXPECT_EQ(version.text, c.text);
        EXPECT_EQ(version.server, c.server) << testing::PrintToString(version.text);
    }
}

TEST(SystemIdentity, ThisWineIsTen) {
    // The test prefix is set to Windows 10 (build 18362).
    OsVersion version = OsVersionText();
    EXPECT_EQ(version.text, L"10.0");
    EXPECT_FALSE(version.server);
}

TEST(SystemIdentity, ArchitectureAnswers) {
    struct Case {
        std::optional<USHORT> nativeMachine;
        WORD architecture;
        bool arm64;
        bool is64;
    };
    // An empty nativeMachine means that the native query gave no answer, and only then does the
    // architecture code decide. So x86 code with a native ARM64 machine is ARM64 and 64-bit, while
    // ARM64 code with a native I386 machine is neither.
    const Case cases[] = {
        {std::nullopt, kArchitectureX64, false, true},
        {std::nullopt, kArchitectureIa64, false, true},
        {std::nullopt, kArchitectureX86, false, false},
        {std::nullopt, kArchitectureArm64, true, true},
        {USHORT{IMAGE_FILE_MACHINE_AMD64}, kArchitectureX64, false, true},
        // An x64 program emulated on ARM64 sees x64 but the native machine
        // tells the truth.
        {kNativeMachineArm64, kArchitectureX64, true, true},
        {kNativeMachineArm64, kArchitectureX86, true, true},
        {USHORT{IMAGE_FILE_MACHINE_I386}, kArchitectureX86, false, false},
        // When the native query answers, its answer wins over the code 12.
        {USHORT{IMAGE_FILE_MACHINE_I386}, kArchitectureArm64, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - cases));
        EXPECT_EQ(IsArm64From(c.nativeMachine, c.architecture), c.arm64);
        EXPECT_EQ(Is64BitFrom(c.nativeMachine, c.architecture), c.is64);
    }
}

TEST(SystemIdentity, ThisMachineIs64BitX64) {
    EXPECT_EQ(NativeArchitecture(), kArchitectureX64);
    EXPECT_FALSE(IsArm64Windows());
    EXPECT_TRUE(Is64BitWindows());
}

TEST(SystemIdentity, GuidTextFormat) {
    // The first three fields are printed as numbers and the last eight bytes in array order, split
    // after the second: 01 23, then 45 to EF. Lower-case input digits come out in upper case.
    GUID guid = {0x0123abcd, 0x4567, 0x89ef, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    EXPECT_EQ(FormatGuidText(guid), L"{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    GUID zero = {};
    // Each group keeps its full width, so leading zeros are not dropped.
    EXPECT_EQ(FormatGuidText(zero), L"{00000000-0000-0000-0000-000000000000}");

    const std::wregex format(L"\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    std::wstring first = MakeGuidText();
    std::wstring second = MakeGuidText();
    // 32 digits, 4 hyphens and 2 braces make 38 characters, with no terminating NUL counted in.
    EXPECT_EQ(first.size(), 38u);
    EXPECT_TRUE(std::regex_match(first, format));
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace tarn
