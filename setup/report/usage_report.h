// The usage report posted to the log service at the end of every
// installation attempt.
#pragma once

#include <string>

namespace tarn {

// Composes, encodes and posts the report to logServiceHost; best effort, no
// answer is read and nothing is retried. Runs on the install worker.
void SendUsageReport(int previousVersionOutcome, bool success, int result);

// The same report posted to host instead, for tests; true when the request
// was sent.
bool SendUsageReportTo(const std::wstring& host, int previousVersionOutcome, bool success,
                       int result);

}  // namespace tarn
