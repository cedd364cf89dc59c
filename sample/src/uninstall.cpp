// The product's uninstaller, reduced to what the installer relies on: it
// removes every file and folder that "Uninstall.xml" beside it lists.
#include <windows.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    std::wstring self(path, length);
    std::wstring manifest = self.substr(0, self.find_last_of(L'\\') + 1) + L"Uninstall.xml";

    pugi::xml_document document;
    if (!document.load_file(manifest.c_str())) return 2;
    pugi::xml_node internal = document.child(L"Uninstall").child(L"Internal");
    for (pugi::xml_node file : internal.children(L"File")) {
        std::wstring target = file.attribute(L"path").value();
        // A running program cannot delete its own image; Windows removes it
        // at the next start.
        if (!::DeleteFileW(target.c_str()) && _wcsicmp(target.c_str(), self.c_str()) == 0) {
            ::MoveFileExW(target.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
    }
    // Folders were listed parents first; remove children first.
    std::vector<std::wstring> folders;
    for (pugi::xml_node dir : internal.children(L"Dir"))
        folders.push_back(dir.attribute(L"path").value());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        ::RemoveDirectoryW(it->c_str());
    ::DeleteFileW(manifest.c_str());
    return 0;
}
