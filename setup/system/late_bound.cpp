/*
 * Fills one table of system functions by searching modules that are already loaded, so an absent
 * function leads to a null pointer rather than a program that fails to start. LateBound() runs
 * Load() on its first call and returns the same table afterwards. Each lookup stands alone: one
 * miss leaves the other pointers usable.
 */
#include "system/late_bound.h"

namespace tarn {
namespace {

template <typename Fn>
Fn Find(const wchar_t* module, const char* name) {
    // GetModuleHandleW loads nothing and adds no reference, so there is nothing to free here.
    HMODULE handle = ::GetModuleHandleW(module);
    if (!handle) return nullptr;
    // The cast through a generic function pointer keeps GCC's
    // -Wcast-function-type quiet: the real signature is the declared one.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(handle, name)));
}

LateBoundFunctions Load() {
    LateBoundFunctions f;
    f.rtlGetVersion = Find<LateBoundFunctions::RtlGetVersionFn>(L"ntdll.dll", "RtlGetVersion");
    f.getNativeSystemInfo =
        Find<LateBoundFunctions::GetNativeSystemInfoFn>(L"kernel32", "GetNativeSystemInfo");
    f.isWow64Process2 = Find<LateBoundFunctions::IsWow64Process2Fn>(L"kernel32", "IsWow64Process2");
    f.queryFullProcessImageNameW = Find<LateBoundFunctions::QueryFullProcessImageNameWFn>(
        L"kernel32", "QueryFullProcessImageNameW");
    f.createSymbolicLinkW =
        Find<LateBoundFunctions::CreateSymbolicLinkWFn>(L"kernel32", "CreateSymbolicLinkW");
    f.setFileInformationByHandle = Find<LateBoundFunctions::SetFileInformationByHandleFn>(
        L"kernel32", "SetFileInformationByHandle");
    f.getFileInformationByHandleEx = Find<LateBoundFunctions::GetFileInformationByHandleExFn>(
        L"kernel32", "GetFileInformationByHandleEx");
    f.getVolumeInformationByHandleW = Find<LateBoundFunctions::GetVolumeInformationByHandleWFn>(
        L"kernel32", "GetVolumeInformationByHandleW");
    f.ntCreateFile = Find<LateBoundFunctions::NtCreateFileFn>(L"ntdll.dll", "NtCreateFile");
    return f;
}

}  // namespace

const LateBoundFunctions& LateBound() {
    // The language runs this initialisation once, even when threads race to make the first call.
    static const LateBoundFunctions functions = Load();
    return functions;
}

}  // namespace tarn
