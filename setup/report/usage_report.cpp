#include "report/usage_report.h"

#include <exception>

#include "app/build_settings.h"
#include "report/report_encoding.h"
#include "report/report_fields.h"
#include "report/report_in_flight.h"
#include "report/report_json.h"
#include "report/report_upload.h"

namespace tarn {

bool SendUsageReportTo(const std::wstring& host, int previousVersionOutcome, bool success,
                       int result) {
    UsageReportInFlight inFlight;
    std::string body;
    try {
        body = EncodeReportBody(
            ReportJsonText(CollectReportFields(previousVersionOutcome, success, result)));
    } catch (const std::exception&) {
        // Out of memory, or jsoncpp refusing: the report is lost, but the
        // exception must not end the worker's thread, and with it the process.
        return false;
    }
    return PostReportBody(host, body);
}

void SendUsageReport(int previousVersionOutcome, bool success, int result) {
    static_cast<void>(SendUsageReportTo(logServiceHost, previousVersionOutcome, success, result));
}

}  // namespace tarn
