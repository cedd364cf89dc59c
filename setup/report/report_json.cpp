#include "report/report_json.h"

#include <string_view>
#include <utility>

namespace tarn {
namespace {

// The log service reads strings as JSON with raw UTF-8: only the quote, the
// backslash and control characters are escaped, the latter by their short
// escapes or as "\u" with upper-case hexadecimal digits. Every other byte,
// even one that is no valid UTF-8, passes unchanged. Written here rather
// than by a JSON library, whose writer drags the C++ streams and locales
// into the installer for seventeen members.
std::string Quoted(std::string_view text) {
    static constexpr std::string_view kShortEscaped = "\"\\\b\f\n\r\t";
    static constexpr std::string_view kShortLetters = "\"\\bfnrt";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text) {
        const size_t shortEscape = kShortEscaped.find(c);
        if (shortEscape != std::string_view::npos) {
            quoted += '\\';
            quoted += kShortLetters[shortEscape];
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += "\\u00";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted += '"';
}

}  // namespace

std::string ReportJsonText(const ReportFields& fields) {
    // In byte order of the keys, as the log service's own writer emits them.
    const std::pair<std::string_view, std::string> members[] = {
        {"buildver", Quoted("")},
        {"instname", Quoted(fields.instname)},
        {"ios", Quoted("")},
        {"isDownloader", Quoted("0")},
        {"menuid", std::to_string(10087)},
        {"model", Quoted("")},
        {"opttype", std::to_string(fields.opttype)},
        {"pccid", Quoted(fields.pccid)},
        // The trailing space belongs to the key the log service reads.
        {"pcclient ", std::to_string(fields.pcclient)},
        {"pcguid", Quoted(fields.pcguid)},
        {"pcos", Quoted(fields.pcos)},
        {"pcvs", Quoted(fields.pcvs)},
        {"retcode", std::to_string(fields.retcode)},
        {"sernum", Quoted("")},
        {"success", Quoted(fields.success ? "1" : "0")},
        {"type", std::to_string(kReportType)},
        {"udid", Quoted("")},
    };
    std::string text = "{";
    for (const auto& [key, value] : members) {
        if (text.size() > 1) text += ',';
        text += Quoted(key);
        text += ':';
        text += value;
    }
    return text += "}\n";
}

}  // namespace tarn
