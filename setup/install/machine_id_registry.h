// The machine-wide "GUID" value that identifies this machine in reports.
#pragma once

#include <windows.h>

#include <string>

namespace tarn {

// Where the value lives: HKLM "Software\TarnTool" in the 32-bit view, which
// both builds address explicitly. Tests point it at a scratch key.
struct MachineIdLocation {
    HKEY root = HKEY_LOCAL_MACHINE;
    std::wstring subKey;
};
MachineIdLocation DefaultMachineIdLocation();

// True and the text when "GUID" exists as REG_SZ; otherwise false and text
// unchanged. Opening creates the key when it is missing.
[[nodiscard]] bool ReadMachineGuid(std::wstring& text,
                                   const MachineIdLocation& where = DefaultMachineIdLocation());

// True when "GUID" was written.
bool WriteMachineGuid(const std::wstring& text,
                      const MachineIdLocation& where = DefaultMachineIdLocation());

}  // namespace tarn
