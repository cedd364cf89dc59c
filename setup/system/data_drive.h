// Choosing the drive that user data is proposed on: the fixed, internal
// drive with the most free space.
#pragma once

#include <windows.h>

#include <winioctl.h>

#include <string>

namespace tarn {

// The volume's own account of how it is attached. Under Wine the query fails
// on every drive, so tests put a fake behind this.
class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    // True and the hot-plug information of drive letter's volume, or false
    // when the volume cannot be opened or does not answer.
    virtual bool QueryHotplug(wchar_t letter, STORAGE_HOTPLUG_INFO& info) const = 0;
};

// Asks the volume device itself; needs administrator rights to open it.
const VolumeProbe& SystemVolumeProbe();

// True when the information marks removable media or a hot-pluggable device.
[[nodiscard]] bool IsRemovableHotplugInfo(const STORAGE_HOTPLUG_INFO& info);

// True when the drive's volume answers and reports itself removable or
// hot-pluggable; a volume that does not answer counts as not removable.
[[nodiscard]] bool IsRemovableDrive(wchar_t letter, const VolumeProbe& probe = SystemVolumeProbe());

// The root ("D:\") of the fixed, not removable drive with the most free
// bytes, the earlier in the drive list on a tie; empty when no such drive
// has any free byte.
std::wstring PickDataDrive(const VolumeProbe& probe = SystemVolumeProbe());

}  // namespace tarn
