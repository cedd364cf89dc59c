// Test helper: drives the usage report and "source.dat" for real.
//   send <host> <outcome> <success 0|1> <result> [<source code as UTF-8 hex>]
//       posts the report to <host> from a worker thread, as the installer
//       does, then waits for it as the entry point does; prints
//       "waited=0|1", "ms=<wait time>" and "sent=0|1|pending"
//   encode <text as hex>          prints the body EncodeReportBody makes of it
//   source <folder> <source code as UTF-8 hex>
//       writes "source.dat" there; prints "oemcp=<OEM code page>"
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/installer_config.h"
#include "report/report_encoding.h"
#include "report/report_in_flight.h"
#include "report/source_file.h"
#include "report/text_encoding.h"
#include "report/usage_report.h"

namespace {

// Text arguments travel as hex, so no code page stands between the test and
// the bytes.
bool FromHex(const std::wstring& hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t at = 0; at < hex.size(); at += 2) {
        const std::wstring pair = hex.substr(at, 2);
        wchar_t* end = nullptr;
        const unsigned long value = std::wcstoul(pair.c_str(), &end, 16);
        if (*end != L'\0') return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

int Send(const std::wstring& host, int outcome, bool success, int result) {
    // 0 not sent, 1 sent, 2 still under way.
    static std::atomic<int> sent{2};
    // Held from before the thread starts, as the worker holds it from
    // before its completion message, so the wait cannot come too early.
    auto inFlight = std::make_unique<tarn::UsageReportInFlight>();
    std::thread([host, outcome, success, result, held = std::move(inFlight)]() mutable {
        sent = tarn::SendUsageReportTo(host, outcome, success, result) ? 1 : 0;
        held.reset();
    }).detach();
    const ULONGLONG start = ::GetTickCount64();
    const bool waited = tarn::WaitForUsageReport();
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    const int state = sent;
    std::printf("waited=%d\nms=%llu\nsent=%s\n", waited ? 1 : 0, elapsed,
                state == 2   ? "pending"
                : state == 1 ? "1"
                             : "0");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace tarn;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    std::string bytes;
    if (command == L"send" && (argc == 6 || argc == 7)) {
        if (argc == 7) {
            if (!FromHex(argv[6], bytes)) return 2;
            Config().sourceCode = FromUtf8(bytes);
        }
        return Send(argv[2], std::stoi(argv[3]), std::wstring(argv[4]) == L"1", std::stoi(argv[5]));
    }
    if (command == L"encode" && argc == 3) {
        if (!FromHex(argv[2], bytes)) return 2;
        std::printf("%s\n", EncodeReportBody(bytes).c_str());
        return 0;
    }
    if (command == L"source" && argc == 4) {
        if (!FromHex(argv[3], bytes)) return 2;
        Config().sourceCode = FromUtf8(bytes);
        WriteSourceFile(argv[2]);
        std::printf("oemcp=%u\n", ::GetOEMCP());
        return 0;
    }
    return 2;
}
