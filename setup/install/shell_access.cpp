#include "install/shell_access.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "system/handles.h"

namespace tarn {
namespace {

class SystemShellAccess : public ShellAccess {
public:
    std::wstring SpecialFolder(int csidl) const override {
        UniqueCoTaskMemory<ITEMIDLIST> items;
        if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, items.put()))) return {};
        wchar_t path[MAX_PATH] = {};
        if (!::SHGetPathFromIDListW(items.get(), path)) return {};
        return path;
    }

    void UnpinFromTaskbar(const std::wstring& linkPath) const override {
        // The verb is served by a shell extension, which needs COM on the
        // calling thread; the removal threads do not otherwise initialise it.
        ComScope com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        ::ShellExecuteW(nullptr, L"TaskbarUnPin", linkPath.c_str(), nullptr, nullptr, SW_HIDE);
    }
};

}  // namespace

const ShellAccess& SystemShell() {
    static const SystemShellAccess shell;
    return shell;
}

}  // namespace tarn
