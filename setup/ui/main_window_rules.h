// Small rules of the main window: its size with and without the folder
// panel, and the exit code an installation's result leaves.
#pragma once

#include <windows.h>

namespace tarn {

// 640 x 488 with the panel open, 640 x 400 closed, scaled for 96, 144 or 192
// DPI and truncated to whole pixels.
SIZE MainWindowSize(bool panelOpen, int snappedDpi);

// The exit code after the worker's result: success keeps the current code;
// a failed payload copy gives -104, any other failure (extraction) -105.
int ExitCodeAfterInstall(int result, int currentExitCode);

}  // namespace tarn
