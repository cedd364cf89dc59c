/*
 * Polls the calling thread's queue for the worker's completion message, alternating a look that
 * does not block with short waits. The message carries ownership of the task, whose result is read
 * before it is freed.
 */
#include "app/install_result.h"

#include <algorithm>
#include <memory>

#include "install/install_protocol.h"
#include "install/install_task.h"
#include "install/install_worker.h"

namespace tarn {
namespace {

// The worker's end does not itself wake the message wait, so each wait is kept short.
constexpr DWORD kQueueLookMs = 50;

std::optional<int> TakePosted(HWND window) {
    MSG message;
    while (::PeekMessageW(&message, window, WM_INSTALL_PROGRESS, WM_INSTALL_DONE, PM_REMOVE)) {
        if (message.message != WM_INSTALL_DONE) continue;
        std::unique_ptr<InstallTask> task(reinterpret_cast<InstallTask*>(message.lParam));
        return task ? task->result : kExtractionFailed;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> TakeInstallResult(HWND window, DWORD maxMs) {
    const ULONGLONG started = ::GetTickCount64();
    for (;;) {
        // Looked at before the queue: the worker posts its completion message
        // before it ends, so an ended worker's message is already there.
        const bool workerEnded = WaitForInstallWorker(0);
        if (std::optional<int> result = TakePosted(window)) return result;
        if (workerEnded) return std::nullopt;
        const ULONGLONG waited = ::GetTickCount64() - started;
        if (maxMs != INFINITE && waited >= maxMs) return std::nullopt;
        // With maxMs 120 and 100 ms gone, the slice is min(50, 20) = 20; the check above keeps the
        // subtraction from wrapping.
        const DWORD slice =
            maxMs == INFINITE
                ? kQueueLookMs
                : static_cast<DWORD>(std::min<ULONGLONG>(kQueueLookMs, maxMs - waited));
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_POSTMESSAGE);
    }
}

}  // namespace tarn
