// Layout and image files by name: from the skin zip held in memory, else from
// a fallback folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tarn::kit {

// The bytes are not copied: they must stay valid while the kit reads.
void SetResourceZipBytes(const void* bytes, size_t size);
void SetResourceFolder(const std::wstring& folder);

// The whole file, or nothing when neither the zip nor the folder has it.
std::optional<std::string> ReadResourceFile(const std::wstring& name);

// Reads one entry of an in-memory zip; names compare exactly (UTF-8).
std::optional<std::string> ReadZipEntry(const void* bytes, size_t size, const std::wstring& name);

}  // namespace tarn::kit
