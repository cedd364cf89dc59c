/*
 * Gathers what can be told about the machine: a GUID text kept between runs, the Windows version
 * and the processor architecture. Functions that an older Windows may lack come through LateBound
 * and are tested before use. Asking the system is kept apart from judging its answer:
 * OsVersionText feeds OsVersionFromRecord, while IsArm64Windows and Is64BitWindows feed
 * IsArm64From and Is64BitFrom, so the judging works on any given values.
 */
#include "report/system_identity.h"

#include <objbase.h>

#include <cwchar>

#include "system/late_bound.h"

namespace tarn {
namespace {

// Empty both when the function is missing and when it fails, so that callers fall back to the
// architecture instead of taking 0 for a machine.
std::optional<USHORT> NativeMachine() {
    auto isWow64Process2 = LateBound().isWow64Process2;
    if (!isWow64Process2) return std::nullopt;
    USHORT processMachine = 0;
    USHORT nativeMachine = 0;
    if (!isWow64Process2(::GetCurrentProcess(), &processMachine, &nativeMachine)) {
        return std::nullopt;
    }
    return nativeMachine;
}

}  // namespace

std::wstring FormatGuidText(const GUID& guid) {
    // 32 digits, 4 hyphens and 2 braces make 38 characters, 39 with the terminator.
    wchar_t text[40] = {};
    std::swprintf(text, 40, L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

std::wstring MakeGuidText() {
    GUID guid = {};
    if (FAILED(::CoCreateGuid(&guid))) return {};
    return FormatGuidText(guid);
}

std::wstring GetMachineGuid(const MachineIdLocation& where) {
    std::wstring text;
    if (ReadMachineGuid(text, where)) return text;
    text = MakeGuidText();
    WriteMachineGuid(text, where);
    return text;
}

// A record of 10.0 with build 22631 gives "11.0", with build 19045 "10.0".
OsVersion OsVersionFromRecord(const OSVERSIONINFOEXW& record) {
    // Windows 11 still reports itself as 10.0; only the build tells.
    const DWORD major = record.dwBuildNumber >= 22000 ? 11 : record.dwMajorVersion;
    OsVersion version;
    version.text = std::to_wstring(major) + L"." + std::to_wstring(record.dwMinorVersion);
    version.server = record.wProductType == VER_NT_SERVER;
    return version;
}

OsVersion OsVersionText() {
    auto rtlGetVersion = LateBound().rtlGetVersion;
    if (!rtlGetVersion) return {};
    OSVERSIONINFOEXW record = {};
    // RtlGetVersion tells by this size which structure it got; wProductType is filled only for the
    // extended one.
    record.dwOSVersionInfoSize = sizeof(record);
    rtlGetVersion(&record);
    return OsVersionFromRecord(record);
}

WORD NativeArchitecture() {
    SYSTEM_INFO info = {};
    if (auto getNativeSystemInfo = LateBound().getNativeSystemInfo) {
        getNativeSystemInfo(&info);
    } else {
        ::GetSystemInfo(&info);
    }
    return info.wProcessorArchitecture;
}

bool IsArm64From(std::optional<USHORT> nativeMachine, WORD architecture) {
    // The native machine goes first because an emulated process on ARM64 can be told x86 or x64 as
    // its architecture: 0xAA64 with architecture 9 is still ARM64.
    if (nativeMachine) return *nativeMachine == kNativeMachineArm64;
    return architecture == kArchitectureArm64;
}

bool Is64BitFrom(std::optional<USHORT> nativeMachine, WORD architecture) {
    return IsArm64From(nativeMachine, architecture) || architecture == kArchitectureX64 ||
           architecture == kArchitectureIa64;
}

bool IsArm64Windows() {
    return IsArm64From(NativeMachine(), NativeArchitecture());
}

bool Is64BitWindows() {
    return Is64BitFrom(NativeMachine(), NativeArchitecture());
}

}  // namespace tarn
