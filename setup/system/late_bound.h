// System functions that older Windows lacks, looked up by name once; a null
// pointer means "not on this Windows" and callers take their fallback.
#pragma once

#include <windows.h>

#include <winternl.h>

namespace tarn {

struct LateBoundFunctions {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    using GetNativeSystemInfoFn = void(WINAPI*)(SYSTEM_INFO*);
    using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    using QueryFullProcessImageNameWFn = BOOL(WINAPI*)(HANDLE, DWORD, wchar_t*, DWORD*);
    using CreateSymbolicLinkWFn = BOOLEAN(WINAPI*)(const wchar_t*, const wchar_t*, DWORD);
    using SetFileInformationByHandleFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, void*,
                                                       DWORD);
    using GetFileInformationByHandleExFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, void*,
                                                         DWORD);
    using GetVolumeInformationByHandleWFn = BOOL(WINAPI*)(HANDLE, wchar_t*, DWORD, DWORD*, DWORD*,
                                                          DWORD*, wchar_t*, DWORD);
    // Opens a name relative to a folder handle (RootDirectory), which no
    // Win32 call offers.
    using NtCreateFileFn = NTSTATUS(NTAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*,
                                            IO_STATUS_BLOCK*, LARGE_INTEGER*, ULONG, ULONG, ULONG,
                                            ULONG, void*, ULONG);

    RtlGetVersionFn rtlGetVersion = nullptr;
    GetNativeSystemInfoFn getNativeSystemInfo = nullptr;
    IsWow64Process2Fn isWow64Process2 = nullptr;
    QueryFullProcessImageNameWFn queryFullProcessImageNameW = nullptr;
    CreateSymbolicLinkWFn createSymbolicLinkW = nullptr;
    SetFileInformationByHandleFn setFileInformationByHandle = nullptr;
    GetFileInformationByHandleExFn getFileInformationByHandleEx = nullptr;
    GetVolumeInformationByHandleWFn getVolumeInformationByHandleW = nullptr;
    NtCreateFileFn ntCreateFile = nullptr;
};

// Looked up on first use; the modules searched are always loaded.
const LateBoundFunctions& LateBound();

}  // namespace tarn
