// The members of the usage report that differ between runs, and the rules
// that form them from what the machine and the configuration say.
#pragma once

#include <string>
#include <string_view>

namespace tarn {

// The report type, sent both as the "type" member and in the query.
inline constexpr int kReportType = 2;

// Texts are UTF-8; the members that never vary are written by the JSON text.
struct ReportFields {
    std::string instname;
    int opttype = 0;
    std::string pccid;
    int pcclient = 0;
    std::string pcguid;
    std::string pcos;
    std::string pcvs;
    int retcode = 0;
    bool success = false;
};

// 72 for the package of the 32-bit product, 73 for the 64-bit one.
int ClientCode(bool isX86Package);

// "version_server_bits", e.g. "10.0_0_64", cut to 63 bytes.
std::string PcosText(std::string_view versionUtf8, bool server, bool is64Bit);

// What follows the last backslash or slash; the whole text when none.
std::wstring LastPathComponent(std::wstring_view path);

// The running program's file name, from its path read into 260 characters.
std::wstring OwnProgramName();

// The report of one installation attempt on this machine, with the
// configuration's source code and version.
ReportFields CollectReportFields(int previousVersionOutcome, bool success, int result);

}  // namespace tarn
