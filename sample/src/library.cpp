// Stand-in for one of the product's libraries: only its name matters.
#include <windows.h>

extern "C" __declspec(dllexport) const char* TarnLibraryName() {
    return TARN_LIBRARY_NAME;
}
