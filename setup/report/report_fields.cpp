/*
 * Gathers the values that differ between reports: some describe the machine and the running
 * program, some come from the configuration, and the outcome is passed in by the caller. Wide
 * texts are converted to UTF-8 as the fields are filled.
 */
#include "report/report_fields.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/installer_config.h"
#include "report/system_identity.h"
#include "report/text_encoding.h"

namespace tarn {

int ClientCode(bool isX86Package) {
    return isX86Package ? 72 : 73;
}

std::string PcosText(std::string_view versionUtf8, bool server, bool is64Bit) {
    // A string_view need not end in a null, which %s relies on; hence the copy.
    const std::string version(versionUtf8);
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%s_%d_%d", version.c_str(), server ? 1 : 0,
                  is64Bit ? 64 : 32);
    return text;
}

std::wstring LastPathComponent(std::wstring_view path) {
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring_view::npos) return std::wstring(path);
    // A path ending in a separator gives an empty name, as substr accepts a start equal to the
    // length.
    return std::wstring(path.substr(separator + 1));
}

std::wstring OwnProgramName() {
    wchar_t path[MAX_PATH] = {};
    // A longer path comes back cut to the buffer, and its cut end is used.
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A full buffer is reported as MAX_PATH, so 259 characters are used, without the null; on
    // failure the length is 0 and the name empty.
    return LastPathComponent(std::wstring_view(path, length < MAX_PATH ? length : MAX_PATH - 1));
}

ReportFields CollectReportFields(int previousVersionOutcome, bool success, int result) {
    const InstallerConfig& config = Config();
    ReportFields fields;
    fields.pcguid = ToUtf8(GetMachineGuid());
    const OsVersion version = OsVersionText();
    fields.pcos = PcosText(ToUtf8(version.text), version.server, Is64BitWindows());
    fields.pcvs = ToUtf8(config.version);
    fields.pccid = ToUtf8(config.sourceCode);
    fields.instname = ToUtf8(OwnProgramName());
    fields.opttype = previousVersionOutcome;
    fields.pcclient = ClientCode(config.isX86Package);
    fields.retcode = result;
    fields.success = success;
    return fields;
}

}  // namespace tarn
