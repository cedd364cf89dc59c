#include "system/resource_bytes.h"

namespace tarn {

ResourceBytes FindResourceBytes(HMODULE module, const wchar_t* type, int id) {
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!info) return {};
    DWORD size = ::SizeofResource(module, info);
    // Resources live in the mapped image: LoadResource needs no release.
    HGLOBAL loaded = ::LoadResource(module, info);
    if (!loaded || size == 0) return {};
    const void* data = ::LockResource(loaded);
    if (!data) return {};
    return {static_cast<const unsigned char*>(data), size};
}

}  // namespace tarn
