// Finding and ending the product's running programs. Every call takes a fresh
// process snapshot, shows nothing and keeps no state.
#pragma once

#include <windows.h>

#include <string>

#include "system/late_bound.h"

namespace tarn {

// Exit code given to every process ended here.
constexpr UINT kTerminatedExitCode = 0xFFFFFFFF;
// How long ending one process of a cleared folder may take.
constexpr DWORD kFolderTerminationWaitMs = 4000;
// How long ending one named program may take. A process stuck in a driver
// call may never end: it then counts as running, and a file it holds fails
// the installation, which rolls back.
constexpr DWORD kProgramTerminationWaitMs = 10000;

// True, with its process id, when a process runs the program programName from
// the file programPath (names and paths compared regardless of case, the path
// resolved against the current folder); false with id 0 otherwise. Processes
// that cannot be opened, or whose image path cannot be read (also when the
// system lacks QueryFullProcessImageNameW), are passed over.
[[nodiscard]] bool FindRunningProgram(const std::wstring& programName,
                                      const std::wstring& programPath, DWORD& processId,
                                      const LateBoundFunctions& functions = LateBound());

// Ends the opened process (which must carry PROCESS_TERMINATE and
// SYNCHRONIZE) and waits up to waitMs for it. True when it has ended; false
// at once, without waiting, when the system refuses to end it.
[[nodiscard]] bool TerminateAndWait(HANDLE process, DWORD waitMs);

// Ends the process with this id and waits up to kProgramTerminationWaitMs
// for it. False when it cannot be opened for that, the system refuses to end
// it, or it has not ended in that time.
[[nodiscard]] bool TerminateFoundProgram(DWORD processId);

// True when the program is not running from programPath, or has been ended;
// false when it runs and cannot be ended.
bool TerminateRunningProgram(const std::wstring& programName, const std::wstring& programPath,
                             const LateBoundFunctions& functions = LateBound());

// Ends every other process whose program file lies directly in folder (paths
// compared regardless of case), waiting up to kFolderTerminationWaitMs for
// each. Processes whose image path cannot be read are passed over. False only
// when the process list cannot be read.
bool TerminateProcessesInFolder(const std::wstring& folder,
                                const LateBoundFunctions& functions = LateBound());

}  // namespace tarn
