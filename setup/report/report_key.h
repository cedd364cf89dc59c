// The triple-DES key of the usage report, shared with the log service.
#pragma once

#include <array>
#include <cstdint>

namespace tarn {

// The three 8-byte DES keys in order: bytes 0-7, 8-15 and 16-23.
using ReportKey = std::array<std::uint8_t, 24>;

// Six 32-bit parts laid out most significant byte first, so the parts read
// in order as hexadecimal digits spell the key.
ReportKey ReportKeyFromParts(const std::array<std::uint32_t, 6>& parts);

// The key of this build, joined from its parts on each call; callers wipe it
// when done.
ReportKey AssembleReportKey();

}  // namespace tarn
