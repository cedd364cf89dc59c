// File symbolic links that let the payload's cryptography libraries load
// under their "-x64" names too.
#pragma once

#include <string>

#include "app/installer_config.h"

namespace tarn {

// Makes link a file symbolic link to target; true when the system says so.
// Wine answers true and makes nothing, so tests pass a fake instead.
using SymbolicLinkMaker = bool (*)(const std::wstring& link, const std::wstring& target);

// The system's CreateSymbolicLinkW (no directory flag); false where Windows
// has none.
bool MakeFileSymbolicLink(const std::wstring& link, const std::wstring& target);

// Links folder\linkName to the absolute path folder\targetName, unless
// something of the link's name already exists or folder is empty. Failures
// are ignored.
void CreateLibraryAlias(const std::wstring& targetName, const std::wstring& linkName,
                        const std::wstring& folder = Config().installDir,
                        SymbolicLinkMaker make = MakeFileSymbolicLink);

// The 64-bit package's two aliases, "libcrypto-1_1-x64.dll" then
// "libssl-1_1-x64.dll"; the 32-bit package makes none.
void CreateLibraryAliases(bool isX86Package, const std::wstring& folder = Config().installDir,
                          SymbolicLinkMaker make = MakeFileSymbolicLink);

}  // namespace tarn
