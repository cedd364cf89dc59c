/*
 * Checks how a command line becomes settings: SplitCommandLine cuts the text into arguments, and
 * ParseCommandLine writes switches and source code into a config. A table covers order, case,
 * quoting and repetition; separate tests pin the split itself and the suffix of the registry key.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/installer_config.h"

namespace tarn {
namespace {

// One row: the text to parse and the three config fields it must produce.
struct CommandLineCase {
    const wchar_t* commandLine;
    bool silent;
    bool noUninstall;
    const wchar_t* sourceCode;
};

TEST(CommandLine, SwitchesAndSourceCode) {
    const CommandLineCase cases[] = {
        {L"setup.exe", false, false, L"700011"},
        {L"setup.exe /s /nouninstall 123", true, true, L"123"},
        {L"setup.exe /nouninstall", false, true, L"700011"},
        // The first other argument ends the scan: the "/s" after it is ignored.
        {L"setup.exe 123 /s", false, false, L"123"},
        // Switches are exact and case-sensitive; anything else is a source code.
        {L"setup.exe /S", false, false, L"/S"},
        {L"setup.exe -s", false, false, L"-s"},
        {L"setup.exe /silent", false, false, L"/silent"},
        // An empty argument ends the scan and leaves the default code.
        {L"setup.exe \"\" /s", false, false, L"700011"},
        {L"setup.exe /s \"\" 123", true, false, L"700011"},
        {L"\"C:\\Program Files\\setup.exe\" /s \"700 011\"", true, false, L"700 011"},
        {L"setup.exe /s /s 9", true, false, L"9"},
    };
    for (const auto& c : cases) {
        // The rows share the assertions below, so the trace tells which one failed.
        SCOPED_TRACE(testing::Message()
                     << "command line " << testing::PrintToString(std::wstring(c.commandLine)));
        // A new config for each row keeps one row's switches out of the next and restores the
        // default source code.
        InstallerConfig config;
        ParseCommandLine(SplitCommandLine(c.commandLine), config);
        EXPECT_EQ(config.silent, c.silent);
        EXPECT_EQ(config.noUninstall, c.noUninstall);
        EXPECT_EQ(config.sourceCode, c.sourceCode);
    }
}

TEST(CommandLine, SplitKeepsProgramPathFirst) {
    auto arguments = SplitCommandLine(L"\"C:\\a b\\setup.exe\" x \"y z\"");
    // Fatal on a mismatch, since the indexing below needs three elements.
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0], L"C:\\a b\\setup.exe");
    EXPECT_EQ(arguments[2], L"y z");
}

TEST(InstallerConfig, ProductRegKeySuffix) {
    EXPECT_EQ(SuffixedProductRegKey(L"TarnTools9", false), L"TarnTools9_x64");
    EXPECT_EQ(SuffixedProductRegKey(L"TarnTools9", true), L"TarnTools9_x86");
    EXPECT_FALSE(Config().isX86Package);
}

}  // namespace
}  // namespace tarn
