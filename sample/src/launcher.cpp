// The product's launcher: starts the main program from its own folder.
#include <windows.h>

#include <string>

// Does not wait for the program: 0 means only that it was started, 2 that it was not.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off.
    if (length == 0 || length >= MAX_PATH) return 1;
    std::wstring folder(path, length);
    // Keeps the trailing backslash, so the file name can be appended directly.
    folder.erase(folder.find_last_of(L'\\') + 1);
    std::wstring program = folder + L"TarnTools.exe";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &process)) {
        return 2;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return 0;
}
