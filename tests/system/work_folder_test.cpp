/*
 * Checks the installer's work and staging folders and the registry record that lets a later run
 * find them. Creating a folder records it, reading the record returns only a folder that passes
 * the name and link checks, and forgetting removes both folder and record. The tests write to the
 * machine's real registry branch and common folder, so each of them must forget what it created,
 * or the next would find its record.
 */
#include "system/work_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/scratch.h"
#include "system/handles.h"

namespace tarn {
namespace {

using testing_support::Exists;

constexpr wchar_t kCommon[] = L"C:\\ProgramData\\";

TEST(WorkFolderName, OnlyTheInstallersOwnNamesDirectlyInTheCommonFolder) {
    // The whole text must fit the pattern: common folder, prefix, GUID in braces, closing
    // backslash. Several wrong rows have the right length and differ in one spot, such as a G
    // among the hex digits or a backslash in place of a hyphen. The row without braces is padded
    // with 00 to the same length.
    const struct {
        const wchar_t* text;
        bool ours;
    } rows[] = {
        {L"C:\\ProgramData\\TarnTools9Setup-{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\\", true},
        {L"c:\\programdata\\tarntools9setup-{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}\\", true},
        // No trailing backslash, or something after it.
        {L"C:\\ProgramData\\TarnTools9Setup-{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}", false},
        {L"C:\\ProgramData\\TarnTools9Setup-{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\\x\\", false},
        // Not directly in the common folder, or another folder altogether.
        {L"C:\\ProgramData\\x\\TarnTools9Setup-{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\\", false},
        {L"C:\\Windows\\TarnTools9Setup-{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}\\", false},
        {L"C:\\ProgramData\\..\\Windows\\System32\\", false},
        {L"C:\\Windows\\", false},
        // Not a GUID.
        {L"C:\\ProgramData\\TarnTools9Setup-{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5G}\\", false},
        {L"C:\\ProgramData\\TarnTools9Setup-{0A1B2C3D\\4E5F-6A7B-8C9D-0E1F2A3B4C5D}\\", false},
        {L"C:\\ProgramData\\TarnTools9Setup-0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D00\\", false},
        {L"", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsWorkFolderName(row.text, kCommon), row.ours) << row.text;
    }
    // With no common folder known, even a well-formed name is not accepted.
    EXPECT_FALSE(IsWorkFolderName(rows[0].text, L""));
}

// Plants a record by hand, without the checks made when a folder is created. It uses the 64-bit
// registry view, as RecordKeyExists does, so a 32-bit test process reaches the same key.
void SetRecord(const std::wstring& text) {
    UniqueHkey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TarnTools9Setup", 0, nullptr, 0,
                                KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key.get(), L"WorkFolder", 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The record's key goes with its last value.
bool RecordKeyExists() {
    UniqueHkey key;
    return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TarnTools9Setup", 0,
                           KEY_READ | KEY_WOW64_64KEY, key.put()) == ERROR_SUCCESS;
}

TEST(WorkFolder, EachInstallationGetsANewRecordedFolderThatIsForgottenAfter) {
    const std::wstring first = NewSetupWorkFolder();
    const std::wstring second = NewSetupWorkFolder();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(Exists(first));
    // There is one record for work folders, and the newer folder has replaced the older. The first
    // can still be removed because its path is passed in.
    EXPECT_EQ(RecordedSetupWorkFolder(), second);
    ForgetSetupWorkFolder(first);
    EXPECT_FALSE(Exists(first));
    ForgetSetupWorkFolder(second);
    EXPECT_FALSE(Exists(second));
    EXPECT_EQ(RecordedSetupWorkFolder(), L"");
    EXPECT_FALSE(RecordKeyExists());
}

TEST(StagingFolder, OneRecordedFolderLastsAcrossRunsBesideTheWorkFolders) {
    // The test needs a clean start: a staging folder recorded earlier would be reused instead of
    // created.
    EXPECT_EQ(RecordedStagingFolder(), L"");
    const std::wstring staging = StagingFolder();
    ASSERT_FALSE(staging.empty());
    EXPECT_TRUE(Exists(staging));
    // A later run finds the same folder, and a run's own work folder comes
    // and goes beside it without taking its record.
    const std::wstring work = NewSetupWorkFolder();
    ASSERT_FALSE(work.empty());
    EXPECT_NE(work, staging);
    ForgetSetupWorkFolder(work);
    EXPECT_EQ(RecordedStagingFolder(), staging);
    // Asking again returns the recorded folder, unlike NewSetupWorkFolder, which makes a new one
    // on each call.
    EXPECT_EQ(StagingFolder(), staging);
    ForgetStagingFolder();
    EXPECT_FALSE(Exists(staging));
    EXPECT_EQ(RecordedStagingFolder(), L"");
    EXPECT_FALSE(RecordKeyExists());
}

TEST(WorkFolder, ARecordOfAnotherFolderOrALinkIsNotFollowed) {
    testing_support::ScratchFolder scratch;
    // The folder exists, but its name is not one of the installer's, so the record reads as empty.
    SetRecord(L"C:\\Windows\\");
    EXPECT_EQ(RecordedSetupWorkFolder(), L"");
    // Named like ours, but a link to somewhere else.
    const std::wstring folder = NewSetupWorkFolder();
    ASSERT_FALSE(folder.empty());
    // The new folder is still empty, so it can be removed and its recorded path given to a link.
    ASSERT_TRUE(::RemoveDirectoryW(folder.c_str()));
    // The closing backslash is cut off so that the text names the link itself.
    ASSERT_TRUE(::CreateSymbolicLinkW(folder.substr(0, folder.size() - 1).c_str(),
                                      scratch.path().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY));
    // The recorded name still fits the pattern, so only the check for a link can refuse it.
    EXPECT_EQ(RecordedSetupWorkFolder(), L"");
    ::RemoveDirectoryW(folder.c_str());
    // RemoveDirectoryW took away the link and not its target, so no folder is left to name here.
    ForgetSetupWorkFolder(L"");
}

}  // namespace
}  // namespace tarn
