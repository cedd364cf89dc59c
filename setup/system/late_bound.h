// System functions that older Windows lacks, looked up by name once; a null
// pointer means "not on this Windows" and callers take their fallback.
#pragma once

#include <windows.h>

namespace tarn {

struct LateBoundFunctions {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    using GetNativeSystemInfoFn = void(WINAPI*)(SYSTEM_INFO*);
    using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    using QueryFullProcessImageNameWFn = BOOL(WINAPI*)(HANDLE, DWORD, wchar_t*, DWORD*);
    using CreateSymbolicLinkWFn = BOOLEAN(WINAPI*)(const wchar_t*, const wchar_t*, DWORD);
    using SetFileInformationByHandleFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, void*,
                                                       DWORD);

    RtlGetVersionFn rtlGetVersion = nullptr;
    GetNativeSystemInfoFn getNativeSystemInfo = nullptr;
    IsWow64Process2Fn isWow64Process2 = nullptr;
    QueryFullProcessImageNameWFn queryFullProcessImageNameW = nullptr;
    CreateSymbolicLinkWFn createSymbolicLinkW = nullptr;
    SetFileInformationByHandleFn setFileInformationByHandle = nullptr;
};

// Looked up on first use; the modules searched are always loaded.
const LateBoundFunctions& LateBound();

}  // namespace tarn
