/*
 * Checks how user data is carried from an old installation to a new one: StageUserData copies
 * chosen items into a staging folder, and RestoreUserData brings them from there into the install
 * folder. Files and settings follow opposite rules. A file already at the destination stays,
 * whereas a carried setting with a value replaces the one that is there. The hand-over file that
 * passes a folder path on, and the direct copy through CopyUserData, are covered as well.
 */
#include "install/user_data.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

// Returns an empty string for a missing key as well as for an empty value. The buffer holds 399
// characters and the terminator, more than the longest value used here, so a shortened result
// comes from the code under test and not from this helper.
std::wstring Setting(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    wchar_t value[400] = {};
    ::GetPrivateProfileStringW(section, key, L"", value, 400, file.c_str());
    return value;
}

TEST(UserDataHandoff, Utf16WithByteOrderMarkAndNoLineEnd) {
    ScratchFolder scratch;
    WriteFile(scratch / L"temp_userdata.txt", "an older, longer hand-over file");
    WriteUserDataHandoff(scratch.path(), L"D:\\\u9e70\u96bc\\TarnTools9");
    // The length is passed explicitly because the text contains zero bytes, at which a plain
    // literal would end. It is 2 bytes for the mark plus 2 for each of the 16 characters, 34 in
    // all. Each character has its low byte first, so U+9E70 appears as 70 9E.
    const std::string expected(
        "\xFF\xFE"
        "D\0:\0\\\0\x70\x9e\xbc\x96\\\0T\0a\0r\0n\0T\0o\0o\0l\0s\0"
        "9\0",
        2 + 2 * 16);
    EXPECT_EQ(ReadFile(scratch / L"temp_userdata.txt"), expected);
}

TEST(UserDataHandoff, MissingFolderWritesNothing) {
    ScratchFolder scratch;
    WriteUserDataHandoff(scratch / L"missing\\", L"D:\\x");
    EXPECT_FALSE(Exists(scratch / L"missing"));
}

class UserDataTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    // The three folders are paths at first; a test makes those it needs. They end with a backslash
    // so that names can be appended, and they use scratch, so they must stay declared after it.
    std::wstring old = scratch / L"old\\";
    std::wstring temp = scratch / L"temp\\";
    std::wstring install = scratch / L"install\\";
};

TEST_F(UserDataTest, StagesItemsAndRestoresOnlyWhatIsMissing) {
    WriteFile(old + L"itunesbk.cfg", "itunes");
    WriteFile(old + L"data.db", "old database");
    WriteFile(old + L"cache\\binds.cfg", "binds");
    WriteFile(old + L"cache\\C40NFM53G5N0.txt", "device");
    WriteFile(old + L"cache\\other.json", "not carried");
    WriteFile(old + L"files\\PrintTemplate\\a.txt", "template a");
    WriteFile(old + L"files\\PrintTemplate\\b.doc", "not a text");
    WriteFile(old + L"files\\PrintTemplate\\nested\\c.txt", "below the top level");
    ::CreateDirectoryW((temp).c_str(), nullptr);

    // Without a private folder nothing is staged anywhere.
    EXPECT_TRUE(StageUserData(old, L"").empty());
    const std::wstring staging = StageUserData(old, temp);
    EXPECT_EQ(staging, temp + L"TarnToolV9\\");
    EXPECT_EQ(ReadFile(staging + L"data.db"), "old database");
    EXPECT_EQ(ReadFile(staging + L"cache\\binds.cfg"), "binds");
    EXPECT_EQ(ReadFile(staging + L"files\\PrintTemplate\\a.txt"), "template a");
    EXPECT_FALSE(Exists(staging + L"cache\\other.json"));
    // The old folder never had this item: a missing source is skipped and does not stop the
    // others.
    EXPECT_FALSE(Exists(staging + L"ipaCertificate.lst"));
    EXPECT_FALSE(Exists(staging + L"files\\PrintTemplate\\b.doc"));
    EXPECT_FALSE(Exists(staging + L"files\\PrintTemplate\\nested"));

    // The new payload brought its own data.db: it stays.
    WriteFile(install + L"data.db", "payload database");
    // The payload's file has to be in place before this call, as restoring fills gaps and leaves
    // existing files alone.
    RestoreUserData(staging, install);
    EXPECT_EQ(ReadFile(install + L"data.db"), "payload database");
    EXPECT_EQ(ReadFile(install + L"itunesbk.cfg"), "itunes");
    EXPECT_EQ(ReadFile(install + L"cache\\C40NFM53G5N0.txt"), "device");
    EXPECT_EQ(ReadFile(install + L"files\\PrintTemplate\\a.txt"), "template a");
    EXPECT_TRUE(Exists(install + L"files\\PrintTemplate"));
}

TEST_F(UserDataTest, WhatIsStagedAlreadyWinsOverLaterGenerations) {
    // This is the folder StageUserData returns for temp, so the file is already staged when the
    // call begins. The decision is made per item: data.db is kept, yet the certificate list is
    // still added.
    WriteFile(temp + L"TarnToolV9\\data.db", "left by an earlier run");
    WriteFile(old + L"data.db", "current generation");
    WriteFile(old + L"ipaCertificate.lst", "certificates");
    const std::wstring staging = StageUserData(old, temp);
    EXPECT_EQ(ReadFile(staging + L"data.db"), "left by an earlier run");
    EXPECT_EQ(ReadFile(staging + L"ipaCertificate.lst"), "certificates");
}

TEST_F(UserDataTest, CarriedSettingsLastNonEmptyWinsAndLongValuesAreCut) {
    const std::wstring older = scratch / L"gen8\\";
    const std::wstring newer = scratch / L"gen7\\";
    // 3 + 300 = 303 characters. The staged value is expected to be cut to 259, that is the drive
    // prefix and 256 of the letters.
    const std::wstring longPath = L"D:\\" + std::wstring(300, L'c');
    ::CreateDirectoryW(temp.c_str(), nullptr);
    // The file is written first because WritePrivateProfileStringW can create a missing file but
    // not the folder it belongs in.
    WriteFile(older + L"setting.cfg", "");
    ::WritePrivateProfileStringW(L"Flash", L"cachepath", L"D:\\first",
                                 (older + L"setting.cfg").c_str());
    ::WritePrivateProfileStringW(L"Skin2", L"index", L"3", (older + L"setting.cfg").c_str());
    WriteFile(newer + L"setting.cfg", "");
    ::WritePrivateProfileStringW(L"Flash", L"cachepath", longPath.c_str(),
                                 (newer + L"setting.cfg").c_str());
    ::WritePrivateProfileStringW(L"Skin2", L"index", L"", (newer + L"setting.cfg").c_str());

    const std::wstring staging = StageUserData(older, temp);
    // Uses the same temp folder, so these settings are merged into the file staged by the call
    // before.
    StageUserData(newer, temp);
    const std::wstring staged = staging + L"setting.cfg";
    EXPECT_EQ(Setting(staged, L"Flash", L"cachepath"), longPath.substr(0, 259));
    // An empty value does not replace the earlier one.
    EXPECT_EQ(Setting(staged, L"Skin2", L"index"), L"3");

    WriteFile(install + L"setting.cfg", "");
    ::WritePrivateProfileStringW(L"Skin2", L"index", L"0", (install + L"setting.cfg").c_str());
    ::WritePrivateProfileStringW(L"Network", L"path", L"E:\\data",
                                 (install + L"setting.cfg").c_str());
    RestoreUserData(staging, install);
    // The install folder had 0 and takes the carried 3, while its own Network path, which was not
    // carried, is left as it was.
    EXPECT_EQ(Setting(install + L"setting.cfg", L"Skin2", L"index"), L"3");
    EXPECT_EQ(Setting(install + L"setting.cfg", L"Network", L"path"), L"E:\\data");
}

TEST_F(UserDataTest, NoSettingsFileIsCreatedWhenNothingIsCarried) {
    // The file exists but holds just a key that is not carried. Creating an empty settings file in
    // the install folder for it would be wrong.
    WriteFile(old + L"setting.cfg", "[Network]\r\npath=D:\\x\r\n");
    CopyUserData(old, install);
    EXPECT_FALSE(Exists(install + L"setting.cfg"));
    CopyUserData(L"", install);
    CopyUserData(old, L"");
    // After all three calls not even the install folder may exist, so nothing is created ahead of
    // the first real copy.
    EXPECT_FALSE(Exists(install));
}

}  // namespace
}  // namespace tarn
