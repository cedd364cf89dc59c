#include "install/machine_id_registry.h"

#include <array>

#include "app/installer_config.h"
#include "system/handles.h"

namespace tarn {
namespace {

constexpr wchar_t kGuidValue[] = L"GUID";

UniqueHkey OpenOrCreate(const MachineIdLocation& where) {
    UniqueHkey key;
    LSTATUS status =
        ::RegCreateKeyExW(where.root, where.subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_WOW64_32KEY, nullptr,
                          key.put(), nullptr);
    if (status != ERROR_SUCCESS) key.reset();
    return key;
}

}  // namespace

MachineIdLocation DefaultMachineIdLocation() {
    return {HKEY_LOCAL_MACHINE, L"Software\\" + Config().machineIdRegKey};
}

bool ReadMachineGuid(std::wstring& text, const MachineIdLocation& where) {
    UniqueHkey key = OpenOrCreate(where);
    if (!key) return false;
    // Zero-filled so that a value stored without its terminating null still
    // reads as a complete text; one spare character keeps a full buffer
    // terminated too.
    std::array<wchar_t, 261> buffer{};
    DWORD type = 0;
    DWORD bytes = 260 * sizeof(wchar_t);
    LSTATUS status = ::RegQueryValueExW(key.get(), kGuidValue, nullptr, &type,
                                        reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    text = buffer.data();
    return true;
}

bool WriteMachineGuid(const std::wstring& text, const MachineIdLocation& where) {
    UniqueHkey key = OpenOrCreate(where);
    if (!key) return false;
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.get(), kGuidValue, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

}  // namespace tarn
