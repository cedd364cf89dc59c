/*
 * Drives CreateShortcut against real COM and a real scratch folder, then reads the saved link back
 * through ReadLink or checks with Exists that no file appeared. The fixture enters COM on the
 * test's thread and writes the target file before each test body, because CreateShortcut relies on
 * its caller for COM. Successful requests are compared property by property, while refused ones
 * must return false and leave nothing on disk.
 */
#include "install/shell_link.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/link_reader.h"
#include "support/scratch.h"
#include "system/handles.h"

namespace tarn {
namespace {

using testing_links::ReadLink;
using testing_support::Exists;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

class ShellLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(com_.ok());
        WriteFile(target_, "MZ");
    }

    ComScope com_;
    ScratchFolder scratch_;
    // Built from scratch_, so it has to stay declared below it: members are initialised in
    // declaration order.
    const std::wstring target_ = scratch_ / L"TarnLauncher.exe";
};

TEST_F(ShellLinkTest, SavedLinkReadsBackWithEveryProperty) {
    const std::wstring description = L"\u9e70\u96bc\u52a9\u7406 desktop";
    // The link's own folder and name are Chinese, as the start-menu ones are.
    // The target stays ASCII: Wine keeps a target's path only through the
    // ANSI code page, which has no Chinese here.
    const std::wstring folder = scratch_ / L"\u9e70\u96bc\u52a9\u7406";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));

    ASSERT_TRUE(CreateShortcut(L"\u9e70\u96bc\u52a9\u7406.lnk", target_, description, folder));

    const auto link = ReadLink(folder + L"\\\u9e70\u96bc\u52a9\u7406.lnk");
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(link.target, target_);
    // The working folder follows the target, which lies directly in the scratch folder, and not
    // the Chinese folder that holds the link.
    EXPECT_EQ(link.workingFolder, scratch_.path());
    EXPECT_EQ(link.description, description);
    EXPECT_EQ(link.showCommand, SW_SHOWNORMAL);
}

TEST_F(ShellLinkTest, LinkWithoutDescriptionHasNone) {
    ASSERT_TRUE(CreateShortcut(L"u.lnk", target_, std::nullopt, scratch_.path()));
    const auto link = ReadLink(scratch_ / L"u.lnk");
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(link.target, target_);
    EXPECT_EQ(link.description, L"");
}

TEST_F(ShellLinkTest, ExistingFileOfTheSameNameIsReplaced) {
    WriteFile(scratch_ / L"a.lnk", "not a link");
    ASSERT_TRUE(CreateShortcut(L"a.lnk", target_, std::wstring(), scratch_.path()));
    const auto link = ReadLink(scratch_ / L"a.lnk");
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(link.target, target_);
}

TEST_F(ShellLinkTest, RefusedRequestsLeaveNoFile) {
    // 260 characters already reach MAX_PATH before the scratch folder and file name are added.
    // longName has 250 + 4 = 254, which NTFS accepts as a single name, so it is the folder in
    // front that makes the path too long.
    const std::wstring deep = scratch_ / std::wstring(260, L'd');
    const std::wstring longName = std::wstring(250, L'x') + L".lnk";
    struct Case {
        const char* what;
        std::wstring folder;
        std::wstring name;
        std::wstring target;
        // For the row without a folder this is a relative name, so the check looks in the current
        // folder, where such a link would land.
        std::wstring mustNotExist;
    };
    const Case cases[] = {
        {"no folder", L"", L"x.lnk", target_, L"x.lnk"},
        {"missing folder", scratch_ / L"missing", L"x.lnk", target_, scratch_ / L"missing\\x.lnk"},
        {"overlong link path", scratch_.path(), longName, target_, scratch_ / longName},
        {"overlong target", scratch_.path(), L"x.lnk", deep + L"\\TarnLauncher.exe",
         scratch_ / L"x.lnk"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CreateShortcut(c.name, c.target, std::nullopt, c.folder)) << c.what;
        EXPECT_FALSE(Exists(c.mustNotExist)) << c.what;
    }
}

TEST_F(ShellLinkTest, ThreadWithoutComMakesNoLink) {
    // Starts as true so that the test passes through a refusal and not through an untouched
    // variable. COM is entered per thread, so the fixture's com_ does not cover the new one.
    bool made = true;
    std::thread([&] {
        made = CreateShortcut(L"a.lnk", target_, std::nullopt, scratch_.path());
    }).join();
    EXPECT_FALSE(made);
    EXPECT_FALSE(Exists(scratch_ / L"a.lnk"));
}

}  // namespace
}  // namespace tarn
