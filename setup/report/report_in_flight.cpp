#include "report/report_in_flight.h"

#include <mutex>

#include "system/handles.h"

namespace tarn {
namespace {

struct InFlight {
    std::mutex lock;
    int count = 0;
    // Manual reset, signalled while no report is under way.
    UniqueHandle idle{::CreateEventW(nullptr, TRUE, TRUE, nullptr)};
};

InFlight& State() {
    // Never destroyed: a detached worker may still finish its report while
    // the process runs its exit handlers.
    static InFlight* const state = new InFlight;
    return *state;
}

}  // namespace

UsageReportInFlight::UsageReportInFlight() {
    InFlight& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.count++ == 0 && state.idle) ::ResetEvent(state.idle.get());
}

UsageReportInFlight::~UsageReportInFlight() {
    InFlight& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (--state.count == 0 && state.idle) ::SetEvent(state.idle.get());
}

bool WaitForUsageReport(DWORD maxMs) {
    InFlight& state = State();
    if (!state.idle) {
        // Without the event there is nothing to wait on; say what is known.
        std::lock_guard<std::mutex> guard(state.lock);
        return state.count == 0;
    }
    return ::WaitForSingleObject(state.idle.get(), maxMs) == WAIT_OBJECT_0;
}

}  // namespace tarn
