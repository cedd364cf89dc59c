// Small rules of the main window: its size with and without the folder
// panel, what a close request and the worker's completion do, and the exit
// code an installation's result leaves.
#pragma once

#include <windows.h>

#include <optional>

namespace tarn {

// 640 x 488 with the panel open, 640 x 400 closed, scaled for 96, 144 or 192
// DPI and truncated to whole pixels.
SIZE MainWindowSize(bool panelOpen, int snappedDpi);

// The exit code after the worker's result: success keeps the current code;
// a failed payload copy gives -104, a failed manifest or registration -108,
// a cancellation -109, any other failure (extraction) -105.
int ExitCodeAfterInstall(int result, int currentExitCode);

// What a close request does to the main window.
enum class CloseAction {
    Close,   // the window goes and the message loop ends
    Ask,     // the user is asked whether to cancel the installation
    Cancel,  // the installation is cancelled; the window stays until it is over
    Ignore,  // the window stays: a question is open or a cancellation under way
};
// Only while the worker runs does a close request not close: a window that
// went then would end the process in the middle of the installation. A
// silent run cannot ask, so its close request cancels.
CloseAction DecideClose(bool installing, bool silent, bool cancelRequested, bool asking);

// What the window does once the worker's completion message has arrived.
struct FinishPlan {
    bool finishedPage = false;
    bool desktopShortcut = false;
    bool errorBox = false;
    bool close = false;
};
// A cancellation the user or the session asked for shows no error box and
// leaves no finished page waiting.
FinishPlan PlanFinish(int result, bool silent, bool cancelRequested);

// The exit code of a run whose main window could not be created. A worker
// that started during the creation decides by its result. When none started,
// or its result went to the window that was already gone, 0 would claim an
// installation nobody saw succeed: a code already set (such as -101) stays,
// otherwise -107.
int ExitCodeWithoutWindow(bool installStarted, std::optional<int> result, int currentExitCode);

}  // namespace tarn
