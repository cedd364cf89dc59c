// The user-data folder proposed on the main window: the one an existing
// installation recorded, or a default on the best data drive.
#pragma once

#include <string>

#include "system/data_drive.h"

namespace tarn {

// True when candidate starts with a drive ("X:\") and either exists or is a
// name the system accepts; a folder still to be made is usable.
[[nodiscard]] bool IsUsableDataDirCandidate(const std::wstring& candidate);

// The product folder on PickDataDrive's drive, or in the user's roaming
// application-data folder when that drive gives no usable folder; ends with a
// backslash.
std::wstring DefaultUserDataDir(const VolumeProbe& probe = SystemVolumeProbe());

// The folder recorded as "path" in section "Network" of existingDir's
// "setting.cfg" (existingDir ends with a backslash), decoded, at most 259
// characters before decoding. DefaultUserDataDir when existingDir is empty;
// when the file records nothing, the same passed through the decoding.
std::wstring ProposeUserDataDir(const std::wstring& existingDir,
                                const VolumeProbe& probe = SystemVolumeProbe());

}  // namespace tarn
