// Read-only access to data resources carried in a module.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

namespace tarn {

// Bytes of a resource, valid for the module's lifetime; empty when missing,
// empty or unloadable.
struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;

    [[nodiscard]] bool empty() const { return size == 0; }
    [[nodiscard]] std::string_view view() const {
        return {reinterpret_cast<const char*>(data), size};
    }
};

// Finds the resource of a named type ("7Z", "ZIPRES", "LANG") and numeric id.
ResourceBytes FindResourceBytes(HMODULE module, const wchar_t* type, int id);

}  // namespace tarn
