// The install worker: one whole installation on a thread of its own, told
// to the main window only through posted messages.
#pragma once

#include <windows.h>

#include "install/install_task.h"

namespace tarn {

// Runs every step of the installation with the payload carried by module,
// posts WM_INSTALL_DONE with the task (which then belongs to the window)
// and sends the usage report.
void RunInstallWorker(InstallTask* task, HMODULE payloadModule);

// Starts the worker on a detached thread with the program's own payload.
// False when the thread could not start; the task is then still the caller's.
bool StartInstallWorker(InstallTask* task);

// Waits at most ms until the installation of a worker started here is over,
// its rollback included (its usage report may still be under way). True when
// no installation runs.
bool WaitForInstallation(DWORD ms);
// Waits at most ms until the worker thread started here has ended, its
// usage report sent. True when none runs.
bool WaitForInstallWorker(DWORD ms);

}  // namespace tarn
