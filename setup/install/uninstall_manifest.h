// "Uninstall.xml": the list of every file and folder the extraction wrote,
// for the product's uninstaller.
#pragma once

#include <string>
#include <vector>

namespace tarn {

// Writes the manifest, replacing any file at path: UTF-8 without a
// declaration, one element per line, tab indentation, line feeds only.
// False when the file cannot be opened or written.
bool WriteUninstallManifest(const std::wstring& path, const std::vector<std::wstring>& files,
                            const std::vector<std::wstring>& folders);

}  // namespace tarn
