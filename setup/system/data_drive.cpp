/*
 * Picks the fixed drive with the most free space, leaving out those whose volume reports removable
 * media or a hot-pluggable device. PickDataDrive walks the system's drive list and puts each fixed
 * drive to IsRemovableDrive, which asks through a VolumeProbe, so another probe can stand in for
 * the real device.
 */
#include "system/data_drive.h"

#include "system/handles.h"

namespace tarn {
namespace {

// Room for every drive letter's "X:\" and its terminator, and more.
constexpr DWORD kDriveListChars = 512;

class DeviceVolumeProbe final : public VolumeProbe {
public:
    bool QueryHotplug(wchar_t letter, STORAGE_HOTPLUG_INFO& info) const override {
        // For letter D this spells \\.\D: with no backslash at the end, which names the volume;
        // with one it would name the root folder.
        const wchar_t device[] = {L'\\', L'\\', L'.', L'\\', letter, L':', L'\0'};
        UniqueFile volume(::CreateFileW(device, GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
        if (!volume) return false;
        DWORD returned = 0;
        return ::DeviceIoControl(volume.get(), IOCTL_STORAGE_GET_HOTPLUG_INFO, nullptr, 0, &info,
                                 sizeof(info), &returned, nullptr) != FALSE;
    }
};

}  // namespace

const VolumeProbe& SystemVolumeProbe() {
    static const DeviceVolumeProbe probe;
    return probe;
}

bool IsRemovableHotplugInfo(const STORAGE_HOTPLUG_INFO& info) {
    return info.MediaRemovable || info.DeviceHotplug;
}

bool IsRemovableDrive(wchar_t letter, const VolumeProbe& probe) {
    STORAGE_HOTPLUG_INFO info = {};
    // A failed query gives false, so such a drive stays a candidate.
    return probe.QueryHotplug(letter, info) && IsRemovableHotplugInfo(info);
}

std::wstring PickDataDrive(const VolumeProbe& probe) {
    wchar_t list[kDriveListChars] = {};
    const DWORD length = ::GetLogicalDriveStringsW(kDriveListChars, list);
    // A list that does not fit is not written; the size needed comes back.
    if (length == 0 || length >= kDriveListChars) return {};

    std::wstring best;
    ULONGLONG bestFree = 0;
    // The list holds one terminated text per drive and ends with an empty one; from "C:\" the step
    // is 3 + 1 characters to the next root.
    for (const wchar_t* root = list; *root; root += wcslen(root) + 1) {
        // The type is tested first, so only fixed drives have their volume opened.
        if (::GetDriveTypeW(root) != DRIVE_FIXED || IsRemovableDrive(root[0], probe)) continue;
        ULARGE_INTEGER totalFree = {};
        // This counts the free bytes of the whole volume, not what a quota leaves the current
        // user.
        if (!::GetDiskFreeSpaceExW(root, nullptr, nullptr, &totalFree)) continue;
        if (totalFree.QuadPart > bestFree) {
            best = root;
            bestFree = totalFree.QuadPart;
        }
    }
    return best;
}

}  // namespace tarn
