/*
 * Sends one body to a host as an HTTP POST through the WinINet functions loaded at run time. The
 * session, connection and request are opened in that order, each from the one before, and the
 * first that fails ends the attempt with false. Their owners are locals, so every return closes
 * what was opened, the request first and the session last.
 */
#include "report/report_upload.h"

#include <windows.h>

#include <wininet.h>

#include <climits>

#include "report/report_fields.h"
#include "system/handles.h"
#include "system/wininet_functions.h"

namespace tarn {

std::wstring ReportUploadPath() {
    return L"/log/info/uploadLog.go?type=" + std::to_wstring(kReportType);
}

bool PostReportBody(const std::wstring& host, const std::string& body) {
    const WinInetFunctions& net = WinInet();
    // The send takes the body's length as a 32-bit DWORD, so a longer body is refused rather than
    // cut short by the cast.
    if (!net.complete() || body.size() > ULONG_MAX) return false;
    UniqueInternet session(
        net.internetOpenW(L"TarnHTTP 5.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return false;
    UniqueInternet connection(net.internetConnectW(session.get(), host.c_str(),
                                                   INTERNET_DEFAULT_HTTP_PORT, nullptr, nullptr,
                                                   INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return false;
    const std::wstring path = ReportUploadPath();
    // WinINet finds the end of this list by the null pointer.
    const wchar_t* acceptTypes[] = {L"*/*", nullptr};
    UniqueInternet request(net.httpOpenRequestW(connection.get(), L"POST", path.c_str(), nullptr,
                                                nullptr, acceptTypes, 0, 0));
    if (!request) return false;
    // ARRAYSIZE counts the terminator too, hence the minus one in the send.
    static constexpr wchar_t kHeader[] = L"Content-Type: text/plain";
    // WinINet takes the body through a non-const pointer but only reads it.
    return net.httpSendRequestW(request.get(), kHeader, ARRAYSIZE(kHeader) - 1,
                                const_cast<char*>(body.data()),
                                static_cast<DWORD>(body.size())) != FALSE;
}

}  // namespace tarn
