// The steps that turn the report's JSON text into the body of the request:
// padding, triple DES, Base64 and percent-encoding.
#pragma once

#include <string>
#include <string_view>

#include "report/report_key.h"

namespace tarn {

// Appends p bytes of value p, p = 8 - length mod 8 (1 to 8): a text whose
// length is a multiple of 8 gains a whole block of eights.
std::string PadToDesBlocks(std::string_view text);

// Triple DES (encrypt, decrypt, encrypt under the three keys) on each 8-byte
// block on its own, key parity ignored; the length must be a multiple of 8,
// else the result is empty.
std::string EncryptTripleDesEcb(std::string_view blocks, const ReportKey& key);

// RFC 4648 Base64, standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);

// Keeps the unreserved characters of RFC 3986 (letters, digits, "-", "_",
// ".", "~"); every other byte becomes "%" and two upper-case hex digits.
std::string PercentEncode(std::string_view text);

// The body for the report text under the given key.
std::string EncodeReportBodyWithKey(std::string_view text, const ReportKey& key);

// The body for the report text under this build's key.
std::string EncodeReportBody(const std::string& text);

}  // namespace tarn
