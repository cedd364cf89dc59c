// A product program that runs until it is ended from outside, as the real
// ones do while the user works; the installer has to end it.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    for (;;)
        ::Sleep(INFINITE);
}
