// What the usage report says about the machine: its persistent identifier,
// the Windows version and whether Windows is 64-bit.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "install/machine_id_registry.h"

namespace tarn {

inline constexpr WORD kArchitectureX86 = 0;
inline constexpr WORD kArchitectureIa64 = 6;
inline constexpr WORD kArchitectureX64 = 9;
inline constexpr WORD kArchitectureArm64 = 12;
inline constexpr USHORT kNativeMachineArm64 = 0xAA64;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::wstring FormatGuidText(const GUID& guid);
// A new identifier in that form; empty when the system cannot make one.
std::wstring MakeGuidText();
// The stored identifier, or a new one stored first. A stored empty text is
// returned as it is.
std::wstring GetMachineGuid(const MachineIdLocation& where = DefaultMachineIdLocation());

struct OsVersion {
    std::wstring text;  // "major.minor", "11.0" for Windows 11
    bool server = false;
};
OsVersion OsVersionFromRecord(const OSVERSIONINFOEXW& record);
// Empty text and no server flag when the version service is missing.
OsVersion OsVersionText();

WORD NativeArchitecture();
// nativeMachine is what IsWow64Process2 reported, if it could be asked.
bool IsArm64From(std::optional<USHORT> nativeMachine, WORD architecture);
bool Is64BitFrom(std::optional<USHORT> nativeMachine, WORD architecture);
bool IsArm64Windows();
bool Is64BitWindows();

}  // namespace tarn
