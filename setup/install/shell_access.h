// The shell services the shortcut operations need: special folders and the
// taskbar unpin request. Tests substitute scratch folders and record the
// requests, because Wine carries out no unpin.
#pragma once

#include <string>

namespace tarn {

class ShellAccess {
public:
    virtual ~ShellAccess() = default;
    // The folder of a CSIDL_* identifier without a trailing separator;
    // empty when the shell cannot resolve it.
    [[nodiscard]] virtual std::wstring SpecialFolder(int csidl) const = 0;
    // Asks the shell to unpin the link at linkPath from the taskbar; what the
    // shell answers is not used.
    virtual void UnpinFromTaskbar(const std::wstring& linkPath) const = 0;
};

// The Windows shell of this machine.
const ShellAccess& SystemShell();

}  // namespace tarn
