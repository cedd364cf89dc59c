/*
 * Opens the process's own token, looks up the privilege's identifier and switches it on, stopping
 * at the first step that fails.
 */
#include "app/debug_privilege.h"

#include <windows.h>

#include "system/handles.h"

namespace tarn {

bool EnableDebugPrivilege() {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.put())) {
        ::OutputDebugStringA("OpenProcessToken failed!");
        return false;
    }
    TOKEN_PRIVILEGES privileges = {};
    // The LUID is assigned by the running system and can change between boots, so it is looked up
    // by name.
    if (!::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &privileges.Privileges[0].Luid)) {
        ::OutputDebugStringA("LookupPrivilegeValue failed!");
        return false;
    }
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges succeeds even when the privilege is not held; only
    // the error code it leaves tells (ERROR_NOT_ALL_ASSIGNED).
    ::SetLastError(ERROR_SUCCESS);
    ::AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
    // Adjusting can only enable privileges the token already holds, so a process without
    // administrator rights normally ends up here.
    if (::GetLastError() != ERROR_SUCCESS) {
        ::OutputDebugStringA("AdjustTokenPrivileges failed!");
        return false;
    }
    ::OutputDebugStringA("AdjustTokenPrivileges succed!");
    return true;
}

}  // namespace tarn
