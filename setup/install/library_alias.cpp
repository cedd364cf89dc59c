#include "install/library_alias.h"

#include <windows.h>

#include "system/late_bound.h"
#include "system/path_text.h"

namespace tarn {

bool MakeFileSymbolicLink(const std::wstring& link, const std::wstring& target) {
    const auto create = LateBound().createSymbolicLinkW;
    return create && create(link.c_str(), target.c_str(), 0) != FALSE;
}

void CreateLibraryAlias(const std::wstring& targetName, const std::wstring& linkName,
                        const std::wstring& folder, SymbolicLinkMaker make) {
    // Without a folder the names would resolve against the current folder.
    if (folder.empty()) return;
    const std::wstring link = JoinPath(folder, linkName);
    // A file the payload already carries under the link's name is the
    // product's own and stays.
    if (::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    make(link, JoinPath(folder, targetName));
}

void CreateLibraryAliases(bool isX86Package, const std::wstring& folder, SymbolicLinkMaker make) {
    if (isX86Package) return;
    CreateLibraryAlias(L"libcrypto-1_1.dll", L"libcrypto-1_1-x64.dll", folder, make);
    CreateLibraryAlias(L"libssl-1_1.dll", L"libssl-1_1-x64.dll", folder, make);
}

}  // namespace tarn
