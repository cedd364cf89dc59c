// Lets the end of the process wait a little for a usage report still under
// way: the window closes on the completion message, so without a wait a
// silent run usually ends before its report has left.
#pragma once

#include <windows.h>

namespace tarn {

// Marks a report as under way for its lifetime. Scopes nest: the worker may
// hold one from before it posts its completion message, so that no gap
// opens between that message and the report.
class UsageReportInFlight {
public:
    UsageReportInFlight();
    ~UsageReportInFlight();
    UsageReportInFlight(const UsageReportInFlight&) = delete;
    UsageReportInFlight& operator=(const UsageReportInFlight&) = delete;
};

// Waits until no report is under way, at most maxMs; true when none is.
bool WaitForUsageReport(DWORD maxMs = 5000);

}  // namespace tarn
