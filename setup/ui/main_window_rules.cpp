#include "ui/main_window_rules.h"

#include "app/installer_config.h"
#include "install/install_task.h"

namespace tarn {

SIZE MainWindowSize(bool panelOpen, int snappedDpi) {
    const double scale = snappedDpi / 96.0;
    const int height = panelOpen ? 488 : 400;
    return SIZE{static_cast<LONG>(640 * scale), static_cast<LONG>(height * scale)};
}

int ExitCodeAfterInstall(int result, int currentExitCode) {
    if (result == kInstallSucceeded) return currentExitCode;
    if (result == kPayloadCopyFailed) return exit_codes::kPayloadCopyFailed;
    return exit_codes::kExtractionFailed;
}

}  // namespace tarn
