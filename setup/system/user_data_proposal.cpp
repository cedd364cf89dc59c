/*
 * Works out the user-data folder to offer, from an existing installation's settings file or from a
 * computed default. The default is worked out first in either case, because the profile read needs
 * it as the answer for a missing entry. Folders are joined by plain concatenation, so the base has
 * to end with a backslash before the product folder name is added.
 */
#include "system/user_data_proposal.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include "app/installer_config.h"
#include "system/settings_path.h"

namespace tarn {

bool IsUsableDataDirCandidate(const std::wstring& candidate) {
    // The length test comes first so that reading characters 1 and 2 stays in range.
    if (candidate.size() < 3 || candidate[1] != L':' || candidate[2] != L'\\') return false;
    // A folder that does not exist yet leaves "not found"; only a name the
    // system cannot parse leaves ERROR_INVALID_NAME.
    ::SetLastError(ERROR_SUCCESS);
    if (::PathFileExistsW(candidate.c_str())) return true;
    return ::GetLastError() != ERROR_INVALID_NAME;
}

std::wstring DefaultUserDataDir(const VolumeProbe& probe) {
    const std::wstring& productDir = Config().productDirName;
    std::wstring base = PickDataDrive(probe);
    if (!IsUsableDataDirCandidate(base + productDir)) {
        wchar_t appData[MAX_PATH] = {};
        // When this call fails as well, base keeps the picked drive, so the result is still a full
        // path.
        if (SUCCEEDED(
                ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) {
            base = appData;
            if (!base.empty() && base.back() != L'\\') base += L'\\';
        }
    }
    return base + productDir + L'\\';
}

std::wstring ProposeUserDataDir(const std::wstring& existingDir, const VolumeProbe& probe) {
    const std::wstring fallback = DefaultUserDataDir(probe);
    if (existingDir.empty()) return fallback;
    const std::wstring settingsFile = existingDir + Config().settingsFileName;
    wchar_t recorded[MAX_PATH] = {};
    ::GetPrivateProfileStringW(L"Network", L"path", fallback.c_str(), recorded, MAX_PATH,
                               settingsFile.c_str());
    return DecodeSettingsPath(recorded);
}

}  // namespace tarn
