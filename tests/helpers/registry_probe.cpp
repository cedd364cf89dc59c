// Test helper: runs the product registration against the real registry.
//   write <folder>              product key and uninstall entry for <folder>
//   read <key name>             prints the "AppPath" of that product key
//   delete <entry> <key name>   deletes an earlier generation's keys
//   start                       starts the uninstall entry's "UninstallString"
//                               as the control panel does and prints the
//                               program that ran
//   lock                        lets nobody write the product's uninstall
//                               entry any more (its values stay readable)
#include <windows.h>

#include <sddl.h>

#include <cstdio>
#include <string>

#include "app/installer_config.h"
#include "install/registry.h"
#include "report/text_encoding.h"

int wmain(int argc, wchar_t** argv) {
    using namespace tarn;
    Config().productRegKey = SuffixedProductRegKey(L"TarnTools9", Config().isX86Package);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"write" && argc == 3) {
        UninstallInfo info = NewUninstallInfo();
        FillUninstallInfo(info, argv[2]);
        const bool app = WriteAppKey(info);
        const bool uninstall = WriteUninstallKey(info);
        std::printf("app=%d uninstall=%d\n", app, uninstall);
        return app && uninstall ? 0 : 1;
    }
    if (command == L"read" && argc == 3) {
        std::printf("AppPath=[%s]\n", ToUtf8(ReadAppPath(argv[2])).c_str());
        return 0;
    }
    if (command == L"delete" && argc == 4) {
        const bool entry = DeleteUninstallKey(argv[2]);
        const bool key = DeleteAppKey(argv[3]);
        std::printf("entry=%d key=%d\n", entry, key);
        return entry && key ? 0 : 1;
    }
    if (command == L"start" && argc == 2) {
        const RegistryPlace place = UninstallKeyPlace();
        HKEY key = nullptr;
        if (::RegOpenKeyExW(place.root, place.path.c_str(), 0, KEY_READ | place.view, &key) !=
            ERROR_SUCCESS) {
            return 3;
        }
        wchar_t line[1024] = {};
        DWORD type = 0;
        DWORD bytes = sizeof(line) - sizeof(wchar_t);
        const LONG read = ::RegQueryValueExW(key, L"UninstallString", nullptr, &type,
                                             reinterpret_cast<BYTE*>(line), &bytes);
        ::RegCloseKey(key);
        if (read != ERROR_SUCCESS || type != REG_SZ) return 3;
        // No application name: Windows finds the program in the line itself,
        // trying each space-ended prefix of an unquoted path in turn.
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!::CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process)) {
            std::printf("start failed %lu\n", ::GetLastError());
            return 1;
        }
        wchar_t image[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        ::QueryFullProcessImageNameW(process.hProcess, 0, image, &size);
        ::WaitForSingleObject(process.hProcess, 10000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        std::printf("ran=%s\n", ToUtf8(image).c_str());
        return 0;
    }
    if (command == L"lock" && argc == 2) {
        const RegistryPlace place = UninstallKeyPlace();
        HKEY key = nullptr;
        if (::RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS | place.view, nullptr, &key,
                              nullptr) != ERROR_SUCCESS) {
            return 3;
        }
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // Everyone may read; setting values and making subkeys is denied.
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                L"D:P(D;;0x6;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr)) {
            return 4;
        }
        const LONG set = ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        ::LocalFree(descriptor);
        ::RegCloseKey(key);
        std::printf("locked=%d\n", set == ERROR_SUCCESS);
        return set == ERROR_SUCCESS ? 0 : 1;
    }
    return 2;
}
