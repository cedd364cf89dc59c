/*
 * Lays six 32-bit parts end to end as the key's bytes, the most significant byte of each part
 * first whatever the machine's byte order.
 */
#include "report/report_key.h"

#include "app/build_settings.h"

namespace tarn {

ReportKey ReportKeyFromParts(const std::array<std::uint32_t, 6>& parts) {
    ReportKey key = {};
    for (size_t part = 0; part < parts.size(); ++part) {
        for (size_t byte = 0; byte < 4; ++byte) {
            // 0x01020304 becomes 01 02 03 04, by shifts of 24, 16, 8 and 0.
            key[part * 4 + byte] = static_cast<std::uint8_t>(parts[part] >> (24 - 8 * byte));
        }
    }
    return key;
}

ReportKey AssembleReportKey() {
    return ReportKeyFromParts({kReportKeyPart1, kReportKeyPart2, kReportKeyPart3, kReportKeyPart4,
                               kReportKeyPart5, kReportKeyPart6});
}

}  // namespace tarn
