// The product's registration: the per-user product key, the machine-wide
// uninstall entry (32-bit view in both builds), and the keys of earlier
// generations that are read and deleted.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "install/install_transaction.h"

namespace tarn {

// What the product key and the uninstall entry are written from.
struct UninstallInfo {
    std::wstring installDir;  // ends with a backslash
    std::wstring iconPath;
    std::wstring uninstallCommand;
    std::wstring version;
};

// Roots and key prefixes; tests point them at scratch keys.
struct RegistryPlaces {
    HKEY user = HKEY_CURRENT_USER;
    HKEY machine = HKEY_LOCAL_MACHINE;
    std::wstring userSoftware = L"Software\\";
    std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
};

// A command line as Windows starts it: the program's path in double quotes,
// then the arguments, if any, after one space. Unquoted, a path with spaces
// ("D:\My Tools\x.exe") would first start a planted "D:\My.exe".
std::wstring QuotedCommandLine(const std::wstring& program, const std::wstring& arguments = {});

// Empty folder texts, version from the configuration.
UninstallInfo NewUninstallInfo();
// Sets the folder, the launcher's path inside it and the quoted command line
// of the uninstaller inside it.
void FillUninstallInfo(UninstallInfo& info, const std::wstring& folder);

// Where WriteAppKey and WriteUninstallKey write, and the names of the values
// they write, for the installation's journal.
RegistryPlace AppKeyPlace(const RegistryPlaces& places = {});
RegistryPlace UninstallKeyPlace(const RegistryPlaces& places = {});
const std::vector<std::wstring>& AppKeyValueNames();
const std::vector<std::wstring>& UninstallKeyValueNames();

// "AppPath" and "Version" below Software\<productRegKey> of the user. False
// when the key can be neither opened nor created, or a value not written.
bool WriteAppKey(const UninstallInfo& info, const RegistryPlaces& places = {});
// The six values of the uninstall entry <productRegKey>, in their order;
// other values in the key stay. False when the key is unavailable or a
// value not written.
bool WriteUninstallKey(const UninstallInfo& info, const RegistryPlaces& places = {});
// "AppPath" below Software\<keyName> of the user; empty when missing, not a
// REG_SZ or too long for a path.
std::wstring ReadAppPath(const std::wstring& keyName, const RegistryPlaces& places = {});
// Delete the named uninstall entry or product key with its subkeys. True
// when it is gone, including when it never existed.
bool DeleteUninstallKey(const std::wstring& keyName, const RegistryPlaces& places = {});
bool DeleteAppKey(const std::wstring& keyName, const RegistryPlaces& places = {});

}  // namespace tarn
