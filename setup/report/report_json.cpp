#include "report/report_json.h"

#include <json/json.h>

#include <cctype>

namespace tarn {
namespace {

// jsoncpp writes "\u001f"; the log service's reports carry "\u001F". Only
// the digits of "\u" escapes change: outside strings the compact text has no
// backslash, and inside one every backslash starts an escape.
std::string WithUpperCaseUnicodeEscapes(std::string text) {
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '\\') continue;
        if (text[at + 1] == 'u') {
            for (size_t digit = at + 2; digit < at + 6 && digit < text.size(); ++digit) {
                text[digit] =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(text[digit])));
            }
        }
        ++at;  // the escaped character is no escape of its own
    }
    return text;
}

}  // namespace

std::string ReportJsonText(const ReportFields& fields) {
    Json::Value report(Json::objectValue);
    report["buildver"] = "";
    report["instname"] = fields.instname;
    report["ios"] = "";
    report["isDownloader"] = "0";
    report["menuid"] = 10087;
    report["model"] = "";
    report["opttype"] = fields.opttype;
    report["pccid"] = fields.pccid;
    // The trailing space belongs to the key the log service reads.
    report["pcclient "] = fields.pcclient;
    report["pcguid"] = fields.pcguid;
    report["pcos"] = fields.pcos;
    report["pcvs"] = fields.pcvs;
    report["retcode"] = fields.retcode;
    report["sernum"] = "";
    report["success"] = fields.success ? "1" : "0";
    report["type"] = kReportType;
    report["udid"] = "";

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return WithUpperCaseUnicodeEscapes(Json::writeString(writer, report)) + "\n";
}

}  // namespace tarn
