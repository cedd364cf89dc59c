// A Windows version record as the version service fills it, for tests that
// stand in for machines Wine cannot be.
#pragma once

#include <windows.h>

namespace tarn::testing_support {

inline OSVERSIONINFOEXW VersionRecord(DWORD major, DWORD minor, DWORD build, BYTE productType) {
    OSVERSIONINFOEXW record = {};
    record.dwOSVersionInfoSize = sizeof(record);
    record.dwMajorVersion = major;
    record.dwMinorVersion = minor;
    record.dwBuildNumber = build;
    record.wProductType = productType;
    return record;
}

}  // namespace tarn::testing_support
