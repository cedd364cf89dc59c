/*
 * Checks that WriteSourceFile stores a source code as source.dat in a given folder, as bare bytes
 * in the OEM code page. Each case works in its own ScratchFolder and reads the file back. Without
 * a code argument the function takes the one in Config().
 */
#include "report/source_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/installer_config.h"
#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchFolder;

TEST(SourceFile, WrittenInTheOemCodePageWithoutBomOrLineEnd) {
    // The test prefix runs with the OEM code page 437; 936 is tested end to
    // end, with a Chinese locale.
    ASSERT_EQ(::GetOEMCP(), 437u);
    const std::pair<std::wstring, std::string> cases[] = {
        {L"700011", "700011"},
        {L"caf\u00e9", "caf\x82"},
        {L"a b", "a b"},
        // What 437 cannot spell becomes its default character.
        {L"\u9e70\u96bc1", "??1"},
    };
    for (const auto& [code, bytes] : cases) {
        ScratchFolder folder;
        WriteSourceFile(folder.path(), code);
        EXPECT_EQ(ReadFile(folder / L"source.dat"), bytes) << bytes;
    }
}

TEST(SourceFile, ReplacesAnEarlierFile) {
    ScratchFolder folder;
    // Longer than the new code on purpose: a file that was overwritten but not cut would keep the
    // old tail.
    testing_support::WriteFile(folder / L"source.dat", "a much longer earlier source code\r\n");
    WriteSourceFile(folder.path(), L"123");
    EXPECT_EQ(ReadFile(folder / L"source.dat"), "123");
}

TEST(SourceFile, EmptySourceCodeWritesNothing) {
    ScratchFolder folder;
    WriteSourceFile(folder.path(), L"");
    EXPECT_FALSE(Exists(folder / L"source.dat"));
    // An empty code must not cut an existing file to nothing either.
    testing_support::WriteFile(folder / L"source.dat", "kept");
    WriteSourceFile(folder.path(), L"");
    EXPECT_EQ(ReadFile(folder / L"source.dat"), "kept");
}

TEST(SourceFile, MissingFolderIsSkipped) {
    ScratchFolder folder;
    // The folder must not be created as a side effect.
    const std::wstring missing = folder / L"missing\\";
    WriteSourceFile(missing, L"700011");
    EXPECT_FALSE(Exists(missing));
}

TEST(SourceFile, FolderNameOutsideTheOemCodePage) {
    ScratchFolder folder;
    // The trailing backslash is needed, as the file name is appended directly to this path below.
    const std::wstring installDir = folder / L"\u9e70\u96bc\u52a9\u7406\\";
    ASSERT_TRUE(::CreateDirectoryW(installDir.c_str(), nullptr));
    WriteSourceFile(installDir, L"700011");
    EXPECT_EQ(ReadFile(installDir + L"source.dat"), "700011");
}

TEST(SourceFile, TakesTheConfiguredSourceCode) {
    ScratchFolder folder;
    // Config() is shared by the whole process, so the old value is put back for later tests.
    const std::wstring saved = Config().sourceCode;
    Config().sourceCode = L"812345";
    WriteSourceFile(folder.path());
    Config().sourceCode = saved;
    EXPECT_EQ(ReadFile(folder / L"source.dat"), "812345");
}

}  // namespace
}  // namespace tarn
