#include "system/data_drive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../helpers/fake_volume_probe.h"
#include "system/user_data_proposal.h"

namespace tarn {
namespace {

const wchar_t kAllLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Answers with fixed hot-plug information, or not at all.
class FixedProbe final : public VolumeProbe {
public:
    FixedProbe(bool answers, const STORAGE_HOTPLUG_INFO& info) : answers_(answers), info_(info) {}
    bool QueryHotplug(wchar_t, STORAGE_HOTPLUG_INFO& info) const override {
        if (answers_) info = info_;
        return answers_;
    }

private:
    bool answers_;
    STORAGE_HOTPLUG_INFO info_;
};

TEST(IsRemovableDriveTest, OnlyMediaRemovableAndDeviceHotplugCount) {
    struct Case {
        BOOLEAN mediaRemovable, mediaHotplug, deviceHotplug, writeCacheOverride;
        bool removable;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false}, {1, 0, 0, 0, true},  {0, 1, 0, 0, false},
        {0, 0, 1, 0, true},  {0, 0, 0, 1, false}, {1, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        STORAGE_HOTPLUG_INFO info = {sizeof(info), c.mediaRemovable, c.mediaHotplug,
                                     c.deviceHotplug, c.writeCacheOverride};
        EXPECT_EQ(IsRemovableHotplugInfo(info), c.removable);
        EXPECT_EQ(IsRemovableDrive(L'D', FixedProbe(true, info)), c.removable);
        // A volume that does not answer is taken for an internal one.
        EXPECT_FALSE(IsRemovableDrive(L'D', FixedProbe(false, info)));
    }
}

TEST(IsRemovableDriveTest, SystemProbeCountsAnUnopenableVolumeAsFixed) {
    // No such volume exists, so the device cannot be opened.
    EXPECT_FALSE(IsRemovableDrive(L'Q'));
}

TEST(PickDataDriveTest, PassesOverRemovableDrives) {
    EXPECT_EQ(PickDataDrive(FakeVolumeProbe(kAllLetters)), L"");

    const std::wstring root = PickDataDrive(FakeVolumeProbe(L""));
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.substr(1), L":\\");
    EXPECT_EQ(::GetDriveTypeW(root.c_str()), static_cast<UINT>(DRIVE_FIXED));
    // With that drive gone, another fixed drive (Wine's Z:) takes its place.
    const std::wstring next = PickDataDrive(FakeVolumeProbe(root.substr(0, 1)));
    EXPECT_NE(next, root);
    EXPECT_EQ(next.size(), 3u);
}

TEST(IsUsableDataDirCandidateTest, NeedsADriveAndAValidName) {
    struct Case {
        const wchar_t* candidate;
        bool usable;
    };
    const Case cases[] = {
        {L"C:\\windows", true},        {L"C:\\TarnTools9-not-made-yet", true},
        {L"Q:\\TarnTools9", true},  // no such drive: "not found", not a bad name
        {L"C:\\Da|ta", false},         {L"C:\\Da<ta", false},
        {L"TarnTools9", false},        {L"C:", false},
        {L"C:TarnTools9", false},      {L"C:/TarnTools9", false},
        {L"\\\\server\\share", false}, {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUsableDataDirCandidate(c.candidate), c.usable) << c.candidate;
    }
}

TEST(DefaultUserDataDirTest, IsTheProductFolderOnTheDataDrive) {
    // Only C: stays: Wine's C: and Z: share one disk, whose free bytes move
    // between two calls while other programs write.
    const FakeVolumeProbe onlyC(L"ABDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(PickDataDrive(onlyC), L"C:\\");
    EXPECT_EQ(DefaultUserDataDir(onlyC), L"C:\\TarnTools9\\");
}

TEST(DefaultUserDataDirTest, FallsBackToRoamingAppDataWithoutAFixedDrive) {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    std::wstring expected = appData;
    if (expected.back() != L'\\') expected += L'\\';
    EXPECT_EQ(DefaultUserDataDir(FakeVolumeProbe(kAllLetters)), expected + L"TarnTools9\\");
}

}  // namespace
}  // namespace tarn
