/*
 * Reads and writes one registry string through a shared opening step that creates a missing key
 * and fixes the 32-bit view, so 32-bit and 64-bit builds reach the same value.
 */
#include "install/machine_id_registry.h"

#include "app/installer_config.h"
#include "install/registry_value.h"
#include "system/handles.h"

namespace tarn {
namespace {

constexpr wchar_t kGuidValue[] = L"GUID";

// Asks for write access for reads too, so a caller without it gets an empty handle even where the
// key exists.
UniqueHkey OpenOrCreate(const MachineIdLocation& where) {
    UniqueHkey key;
    LSTATUS status =
        ::RegCreateKeyExW(where.root, where.subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_WOW64_32KEY, nullptr,
                          key.put(), nullptr);
    // The error code ends here: callers test only the handle.
    if (status != ERROR_SUCCESS) key.reset();
    return key;
}

}  // namespace

MachineIdLocation DefaultMachineIdLocation() {
    return {HKEY_LOCAL_MACHINE, L"Software\\" + Config().machineIdRegKey};
}

bool ReadMachineGuid(std::wstring& text, const MachineIdLocation& where) {
    UniqueHkey key = OpenOrCreate(where);
    return key && ReadBoundedString(key.get(), kGuidValue, text);
}

bool WriteMachineGuid(const std::wstring& text, const MachineIdLocation& where) {
    UniqueHkey key = OpenOrCreate(where);
    return key && WriteString(key.get(), kGuidValue, text);
}

}  // namespace tarn
