// The one HTTP request that carries a usage report to the log service.
#pragma once

#include <string>

namespace tarn {

// "/log/info/uploadLog.go?type=2".
std::wstring ReportUploadPath();

// POSTs body to host on port 80 through the system's proxy settings, reading
// no answer. False when WinINet, the connection or the request could not be
// opened or the send failed; the report itself ignores it.
bool PostReportBody(const std::wstring& host, const std::string& body);

}  // namespace tarn
