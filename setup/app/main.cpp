// Process entry of the installer.
#include <windows.h>

#include "app/dll_search.h"
#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // First of all: no DLL may come from the folder the installer was
    // downloaded to.
    tarn::RestrictDllSearchToSystem32();
    return tarn::RunInstaller(instance);
}
