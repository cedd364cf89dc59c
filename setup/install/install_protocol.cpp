/*
 * Holds the values the worker and the window share, and posts messages without waiting; with no
 * window, or a closing one, a post does nothing.
 */
#include "install/install_protocol.h"

namespace tarn {

std::atomic<HWND> mainWindow{nullptr};
std::atomic<bool> mainWindowClosing{false};
std::atomic<float> installProgress{0.0f};
std::atomic<bool> installCancelRequested{false};

void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    if (mainWindowClosing.load()) return;
    HWND window = mainWindow.load();
    if (window) ::PostMessageW(window, message, wParam, lParam);
}

void PostInstallProgress() {
    PostToMainWindow(WM_INSTALL_PROGRESS, static_cast<WPARAM>(installProgress.load()), -1);
}

void AdvanceInstallProgress(float points) {
    // Load and store are two steps, so only one thread may write.
    installProgress.store(installProgress.load() + points);
    PostInstallProgress();
}

}  // namespace tarn
