// How the installer's process ends when it cannot simply return from its
// entry point: at the end of the Windows session, and when the worker thread
// is still stuck in its usage report.
#pragma once

#include <windows.h>

namespace tarn {

// How long the end of the process waits for the usage report of a run that
// has just ended.
inline constexpr DWORD kUsageReportWaitMs = 5000;

// Ends the process at once with code: no thread runs on, no library is told
// and no static object is destroyed.
[[noreturn]] void EndProcessNow(int code);

}  // namespace tarn
