// The installer's start-up sequence, from the single-instance check to
// tear-down.
#pragma once

#include <windows.h>

namespace tarn {

// Runs the installer and returns the process exit code.
int RunInstaller(HINSTANCE instance);

}  // namespace tarn
