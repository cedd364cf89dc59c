// The usage report as the exact JSON text the log service receives.
#pragma once

#include <string>

#include "report/report_fields.h"

namespace tarn {

// All 17 members in byte order of their keys, no spaces outside strings,
// control characters as "\u" with upper-case hexadecimal digits, UTF-8 and
// every other byte unchanged, and one line feed at the end.
std::string ReportJsonText(const ReportFields& fields);

}  // namespace tarn
