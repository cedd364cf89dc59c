#include "install/shell_link.h"

#include <windows.h>

#include <shlobj.h>

#include "install/shortcut_names.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {

bool CreateShortcut(const std::wstring& linkName, const std::wstring& target,
                    const std::optional<std::wstring>& description, const std::wstring& folder) {
    if (folder.empty()) return false;
    const std::wstring linkPath = JoinPath(folder, linkName);
    // The link format keeps paths in MAX_PATH buffers; a longer one would be
    // cut, leaving a link that points somewhere else.
    const std::wstring workingFolder = LinkWorkingFolder(target);
    if (linkPath.size() >= MAX_PATH || target.size() >= MAX_PATH) return false;

    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.put_void()))) {
        return false;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void()))) return false;

    // A link saved without its target would be reported as made yet open
    // nothing, so every property has to take.
    if (FAILED(link->SetPath(target.c_str()))) return false;
    if (FAILED(link->SetWorkingDirectory(workingFolder.c_str()))) return false;
    if (description && FAILED(link->SetDescription(description->c_str()))) return false;
    if (FAILED(link->SetShowCmd(SW_SHOWNORMAL))) return false;
    return SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

}  // namespace tarn
