/*
 * Checks which user data folder is proposed for an installation folder. The path value in the
 * [Network] section of its setting.cfg is decoded and used if there is one; otherwise the proposal
 * equals DefaultUserDataDir for the same volume probe. The fixture writes the settings file byte
 * for byte into a temporary folder, so each test controls encoding, line ends and escapes.
 */
#include "system/user_data_proposal.h"

#include <gtest/gtest.h>

#include <string>

#include "../helpers/fake_volume_probe.h"
#include "system/handles.h"

namespace tarn {
namespace {

// Every drive counts as removable, so the default is the same on each call
// (free space of real drives moves while tests run).
const FakeVolumeProbe kNoDataDrive(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// An installation folder of the test's own, with a "setting.cfg" written raw.
class ProposeUserDataDirTest : public testing::Test {
protected:
    // The folder may be left over from an earlier run, so a failure to create it is not checked,
    // and an old settings file is deleted. The test without a settings file depends on that.
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        ASSERT_NE(::GetTempPathW(MAX_PATH, temp), 0u);
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ =
            std::wstring(temp) + L"tarn-propose-" + std::wstring(name.begin(), name.end()) + L"\\";
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        ::DeleteFileW(Settings().c_str());
    }
    // The file goes first because RemoveDirectoryW removes only empty folders.
    void TearDown() override {
        ::DeleteFileW(Settings().c_str());
        ::RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Settings() const { return folder_ + L"setting.cfg"; }

    // CREATE_ALWAYS drops the old content, so rows of a loop do not see each other's settings. The
    // file is opened without sharing and must be closed before the code under test reads it; the
    // handle's scope ends with this call.
    void Write(const void* bytes, std::size_t size) {
        UniqueFile file(::CreateFileW(Settings().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), bytes, static_cast<DWORD>(size), &written, nullptr));
        ASSERT_EQ(written, size);
    }
    void Write(const std::string& text) { Write(text.data(), text.size()); }

    std::wstring folder_;
};

TEST_F(ProposeUserDataDirTest, DecodesTheRecordedFolder) {
    struct Case {
        const char* settings;
        const wchar_t* proposal;
    };
    // The rows cover forward slashes, doubled backslashes and \\x escapes for single characters.
    // The last one shows that section and key match in any case and need not come first.
    const Case cases[] = {
        {"[Network]\r\npath=D:/Data/TarnTools9/\r\n", L"D:\\Data\\TarnTools9\\"},
        {"[Network]\r\npath=D:\\\\Data\\\\TarnTools9\\\\\r\n", L"D:\\Data\\TarnTools9\\"},
        {"[Network]\r\npath=D:/Data/\\x4e2d\\x6587/\r\n", L"D:\\Data\\\u4e2d\u6587\\"},
        {"[General]\r\nlang=1\r\n[network]\r\nPATH=E:\\User Data\\\r\n", L"E:\\User Data\\"},
    };
    for (const Case& c : cases) {
        Write(c.settings);
        EXPECT_EQ(ProposeUserDataDir(folder_, kNoDataDrive), c.proposal) << c.settings;
    }
}

TEST_F(ProposeUserDataDirTest, FallsBackToTheDefaultWhenNothingIsRecorded) {
    // Computed with the same probe as the proposals, so no drive letter has to be written into the
    // test.
    const std::wstring fallback = DefaultUserDataDir(kNoDataDrive);
    EXPECT_EQ(ProposeUserDataDir(L"", kNoDataDrive), fallback);
    EXPECT_EQ(ProposeUserDataDir(folder_, kNoDataDrive), fallback) << "no settings file";

    // A path under another section is not taken, and an empty file counts as one with nothing
    // recorded.
    const char* withoutPath[] = {
        "[Network]\r\nport=80\r\n",
        "[Other]\r\npath=D:\\Elsewhere\\\r\n",
        "",
    };
    for (const char* settings : withoutPath) {
        Write(settings);
        EXPECT_EQ(ProposeUserDataDir(folder_, kNoDataDrive), fallback) << settings;
    }
}

TEST_F(ProposeUserDataDirTest, UsesTheFirst259CharactersOfALongValue) {
    // The value has 303 characters. The first 259 are "D:/" and 256 letters, and the cut result
    // gets no trailing backslash.
    const std::string value = "D:/" + std::string(300, 'a');
    Write("[Network]\r\npath=" + value + "\r\n");
    EXPECT_EQ(ProposeUserDataDir(folder_, kNoDataDrive), L"D:\\" + std::wstring(256, L'a'));
}

TEST_F(ProposeUserDataDirTest, ReadsAUnicodeSettingsFile) {
    // The product may write the file in UTF-16 with its byte-order mark.
    const std::wstring text = L"\ufeff[Network]\r\npath=D:\\\u9e70\u96bc/Data\r\n";
    // On Windows wchar_t holds UTF-16 units, so the text is written as it lies in memory. The size
    // is in bytes, without the terminating null.
    Write(text.data(), text.size() * sizeof(wchar_t));
    EXPECT_EQ(ProposeUserDataDir(folder_, kNoDataDrive), L"D:\\\u9e70\u96bc\\Data");
}

}  // namespace
}  // namespace tarn
