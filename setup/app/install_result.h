// The worker's completion message taken where no message loop will handle
// it: at the end of the Windows session, and when the main window could not
// be created and a stand-in receives the worker's messages.
#pragma once

#include <windows.h>

#include <optional>

namespace tarn {

// Takes WM_INSTALL_DONE posted to window out of this thread's queue, drops
// the progress messages posted to it before, and frees the task. Waits while
// the worker thread runs, at most maxMs (INFINITE: no limit). The worker's
// result; empty when no completion message came.
std::optional<int> TakeInstallResult(HWND window, DWORD maxMs);

}  // namespace tarn
