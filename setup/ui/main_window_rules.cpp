/*
 * Turns the state of an installation into decisions as pure functions: no window is touched and
 * nothing is stored. The worker's result feeds both PlanFinish, which says what the window does
 * next, and ExitCodeAfterInstall, which says what the process returns.
 */
#include "ui/main_window_rules.h"

#include "app/installer_config.h"
#include "install/install_task.h"

namespace tarn {

SIZE MainWindowSize(bool panelOpen, int snappedDpi) {
    // At 144 DPI the scale is 1.5, so the size with the panel open is 960 x 732.
    const double scale = snappedDpi / 96.0;
    const int height = panelOpen ? 488 : 400;
    return SIZE{static_cast<LONG>(640 * scale), static_cast<LONG>(height * scale)};
}

int ExitCodeAfterInstall(int result, int currentExitCode) {
    switch (result) {
        case kInstallSucceeded:
            return currentExitCode;
        case kPayloadCopyFailed:
            return exit_codes::kPayloadCopyFailed;
        case kManifestFailed:
        case kRegistrationFailed:
            return exit_codes::kRegistrationFailed;
        case kInstallCancelled:
            return exit_codes::kCancelled;
        default:
            return exit_codes::kExtractionFailed;
    }
}

CloseAction DecideClose(bool installing, bool silent, bool cancelRequested, bool asking) {
    if (!installing) return CloseAction::Close;
    // Tested before silent, so that a repeated close request neither opens a second question nor
    // cancels again.
    if (cancelRequested || asking) return CloseAction::Ignore;
    return silent ? CloseAction::Cancel : CloseAction::Ask;
}

FinishPlan PlanFinish(int result, bool silent, bool cancelRequested) {
    FinishPlan plan;
    if (result == kInstallSucceeded) {
        plan.finishedPage = true;
        plan.desktopShortcut = silent;
        // The cancellation came too late: the user still wanted to leave.
        plan.close = silent || cancelRequested;
        return plan;
    }
    // A cancelled result keeps the box away by itself, even when cancelRequested is false.
    plan.errorBox = !silent && !cancelRequested && result != kInstallCancelled;
    plan.close = true;
    return plan;
}

int ExitCodeWithoutWindow(bool installStarted, std::optional<int> result, int currentExitCode) {
    if (installStarted && result) return ExitCodeAfterInstall(*result, currentExitCode);
    return currentExitCode != exit_codes::kDefault ? currentExitCode : exit_codes::kNotPossible;
}

}  // namespace tarn
