// A DLL that only tests load: it stands for one planted beside the installer.
#include <windows.h>

extern "C" __declspec(dllexport) int TarnPlanted() {
    return 1;
}
