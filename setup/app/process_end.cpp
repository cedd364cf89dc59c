#include "app/process_end.h"

namespace tarn {

void EndProcessNow(int code) {
    // Not ExitProcess: it first kills the other threads wherever they are (a
    // worker stuck in WinINet may hold the heap, the loader or WinINet's own
    // locks), then runs every library's detach code and, in a program on the
    // system C library, the static destructors, any of which can wait for
    // such a lock for ever. Terminating runs none of it; nothing of value is
    // lost, since the installer keeps no buffered files and its registry
    // writes are already with the system.
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
    // Only reached if the system refused to end the process.
    ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace tarn
