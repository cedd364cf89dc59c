/*
 * Writes, reads and deletes the product's two registry keys. AppKeyPlace and UninstallKeyPlace
 * decide root, view and path, and the writers open or create the key there, then store one string
 * per listed value name. A caller starts from NewUninstallInfo, adds the folder with
 * FillUninstallInfo and passes the result to both writers. Deletion takes a key name instead, so
 * it also reaches keys other than the configured one.
 */
#include "install/registry.h"

#include "app/installer_config.h"
#include "install/registry_value.h"
#include "system/handles.h"

namespace tarn {
namespace {

// Key paths live in buffers of 260 characters; longer ones take no part.
constexpr size_t kMaxKeyPath = 259;

UniqueHkey OpenKey(HKEY root, const std::wstring& path, REGSAM access) {
    UniqueHkey key;
    // The length is tested before the call, so an overlong path yields an empty handle, just as a
    // missing key or refused access does.
    if (path.size() > kMaxKeyPath ||
        ::RegOpenKeyExW(root, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) {
        key.reset();
    }
    return key;
}

UniqueHkey OpenOrCreateKey(HKEY root, const std::wstring& path, REGSAM view) {
    UniqueHkey key = OpenKey(root, path, KEY_ALL_ACCESS | view);
    // An overlong path comes back empty from OpenKey as well; returning here keeps it from being
    // created, since no later OpenKey could reach it.
    if (key || path.size() > kMaxKeyPath) return key;
    if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS | view, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        key.reset();
    }
    return key;
}

// Deletes a key with its subtree through its parent, opened in the given
// view: SHDeleteKeyW cannot address the 32-bit view from a 64-bit process.
bool DeleteKeyTree(HKEY root, const std::wstring& path, REGSAM view) {
    if (!OpenKey(root, path, KEY_ALL_ACCESS | view)) return true;
    // "Software\Foo" splits into parent "Software" and name "Foo". A path without a backslash is
    // its own name and is deleted directly below root.
    const size_t split = path.find_last_of(L'\\');
    const std::wstring parentPath = split == std::wstring::npos ? L"" : path.substr(0, split);
    const std::wstring name = split == std::wstring::npos ? path : path.substr(split + 1);
    if (parentPath.empty()) return ::RegDeleteTreeW(root, name.c_str()) == ERROR_SUCCESS;
    UniqueHkey parent = OpenKey(root, parentPath, KEY_ALL_ACCESS | view);
    return parent && ::RegDeleteTreeW(parent.get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace

std::wstring QuotedCommandLine(const std::wstring& program, const std::wstring& arguments) {
    std::wstring line = L'"' + program + L'"';
    if (!arguments.empty()) line += L' ' + arguments;
    return line;
}

UninstallInfo NewUninstallInfo() {
    UninstallInfo info;
    info.version = Config().version;
    return info;
}

void FillUninstallInfo(UninstallInfo& info, const std::wstring& folder) {
    // The file names are appended as they are, so folder must end with a backslash: "D:\App\" and
    // "x.exe" give "D:\App\x.exe". The version is left alone and has to come from
    // NewUninstallInfo.
    info.installDir = folder;
    info.iconPath = folder + Config().launcherExeName;
    info.uninstallCommand = QuotedCommandLine(folder + Config().uninstallerExeName);
}

RegistryPlace AppKeyPlace(const RegistryPlaces& places) {
    return {places.user, 0, places.userSoftware + Config().productRegKey};
}

RegistryPlace UninstallKeyPlace(const RegistryPlaces& places) {
    // The view is fixed so that 32-bit and 64-bit builds reach the same entry; DeleteUninstallKey
    // must name the same one.
    return {places.machine, KEY_WOW64_32KEY, places.uninstall + Config().productRegKey};
}

const std::vector<std::wstring>& AppKeyValueNames() {
    static const std::vector<std::wstring> names = {L"AppPath", L"Version"};
    return names;
}

const std::vector<std::wstring>& UninstallKeyValueNames() {
    static const std::vector<std::wstring> names = {L"DisplayIcon",     L"DisplayName",
                                                    L"DisplayVersion",  L"Publisher",
                                                    L"UninstallString", L"URLInfoAbout"};
    return names;
}

bool WriteAppKey(const UninstallInfo& info, const RegistryPlaces& places) {
    const RegistryPlace place = AppKeyPlace(places);
    UniqueHkey key = OpenOrCreateKey(place.root, place.path, place.view);
    if (!key) return false;
    // Paired by index with AppKeyValueNames, whose size bounds the loop: a name added there needs
    // its value here at the same position.
    const std::wstring values[] = {info.installDir, info.version};
    bool written = true;
    for (size_t i = 0; i < AppKeyValueNames().size(); ++i) {
        // The write stands before "&& written" so that it runs even after an earlier failure. If
        // the first value fails and the second succeeds, both were tried and the result is still
        // false.
        written = WriteString(key.get(), AppKeyValueNames()[i].c_str(), values[i]) && written;
    }
    return written;
}

bool WriteUninstallKey(const UninstallInfo& info, const RegistryPlaces& places) {
    const RegistryPlace place = UninstallKeyPlace(places);
    UniqueHkey key = OpenOrCreateKey(place.root, place.path, place.view);
    if (!key) return false;
    const InstallerConfig& config = Config();
    // Same order as UninstallKeyValueNames: icon, name, version, publisher, command, website.
    // Swapping two entries on one side only would store texts under the wrong names without any
    // error.
    const std::wstring values[] = {info.iconPath,    config.displayName,    info.version,
                                   config.publisher, info.uninstallCommand, config.websiteUrl};
    bool written = true;
    for (size_t i = 0; i < UninstallKeyValueNames().size(); ++i) {
        written = WriteString(key.get(), UninstallKeyValueNames()[i].c_str(), values[i]) && written;
    }
    return written;
}

std::wstring ReadAppPath(const std::wstring& keyName, const RegistryPlaces& places) {
    UniqueHkey key = OpenKey(places.user, places.userSoftware + keyName, KEY_READ);
    std::wstring path;
    // A missing key and an unreadable value both end as an empty path, so callers have one case to
    // test.
    if (key && !ReadBoundedString(key.get(), L"AppPath", path)) path.clear();
    return path;
}

bool DeleteUninstallKey(const std::wstring& keyName, const RegistryPlaces& places) {
    return DeleteKeyTree(places.machine, places.uninstall + keyName, KEY_WOW64_32KEY);
}

bool DeleteAppKey(const std::wstring& keyName, const RegistryPlaces& places) {
    // View 0 matches AppKeyPlace, so this deletes from where WriteAppKey writes.
    return DeleteKeyTree(places.user, places.userSoftware + keyName, 0);
}

}  // namespace tarn
