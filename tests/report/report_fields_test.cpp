/*
 * Checks the values that go into a report's fields: the pcos text, the client code and program
 * names. Version records pass through OsVersionFromRecord, whose text and server flag then feed
 * PcosText, so those cases cover both steps.
 */
#include "report/report_fields.h"

#include <gtest/gtest.h>

#include "support/version_record.h"

#include "report/system_identity.h"
#include "report/text_encoding.h"

namespace tarn {
namespace {

constexpr auto Record = testing_support::VersionRecord;

TEST(ReportFields, PcosFromVersionRecords) {
    struct Case {
        OSVERSIONINFOEXW record;
        bool is64;
        const char* pcos;
    };
    // The form is version, server flag, then 64 or 32, joined by underscores. Build 22631 reads
    // 11.0 although its record says 10.0.
    const Case cases[] = {
        {Record(10, 0, 19045, VER_NT_WORKSTATION), true, "10.0_0_64"},
        {Record(6, 1, 7601, VER_NT_WORKSTATION), false, "6.1_0_32"},
        {Record(10, 0, 17763, VER_NT_SERVER), true, "10.0_1_64"},
        {Record(10, 0, 22631, VER_NT_WORKSTATION), true, "11.0_0_64"},
        // A domain controller is not counted as a server edition.
        {Record(10, 0, 20348, VER_NT_DOMAIN_CONTROLLER), true, "10.0_0_64"},
        {Record(6, 3, 9600, VER_NT_SERVER), false, "6.3_1_32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pcos);
        const OsVersion version = OsVersionFromRecord(c.record);
        EXPECT_EQ(PcosText(ToUtf8(version.text), version.server, c.is64), c.pcos);
    }
}

TEST(ReportFields, PcosTextIsCutTo63Bytes) {
    EXPECT_EQ(PcosText("", false, true), "_0_64");
    // The suffix "_1_32" is 5 bytes: 58 + 5 = 63 just fits, while 59 + 5 = 64 loses its last
    // digit. Longer versions push the suffix out altogether.
    EXPECT_EQ(PcosText(std::string(58, '9'), true, false), std::string(58, '9') + "_1_32");
    EXPECT_EQ(PcosText(std::string(59, '9'), true, false), std::string(59, '9') + "_1_3");
    EXPECT_EQ(PcosText(std::string(200, '9'), false, true), std::string(63, '9'));
}

TEST(ReportFields, ClientCodeOfEachPackage) {
    EXPECT_EQ(ClientCode(true), 72);
    EXPECT_EQ(ClientCode(false), 73);
}

TEST(ReportFields, LastPathComponent) {
    // Backslash and slash both separate. A path without either is returned whole, and one that
    // ends in a separator gives an empty name.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Downloads\\TarnToolsSetup.exe", L"TarnToolsSetup.exe"},
        {L"\\\\?\\C:\\a b\\\u9e70\u96bc.exe", L"\u9e70\u96bc.exe"},
        {L"Z:/tmp/setup.exe", L"setup.exe"},
        {L"setup.exe", L"setup.exe"},
        {L"C:\\folder\\", L""},
        {L"", L""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(LastPathComponent(path), name) << name;
}

TEST(ReportFields, OwnProgramNameIsThisTestProgram) {
    // Tied to the file name of the test executable, so renaming that breaks this test.
    EXPECT_EQ(OwnProgramName(), L"tarn_unit_tests.exe");
}

}  // namespace
}  // namespace tarn
