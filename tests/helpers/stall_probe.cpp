// Test helper: how long a window keeps a caller waiting. Every 10 ms it
// sends the first window of a class WM_NULL with SendMessageTimeout and
// times the wait, until the window is gone, the stop file exists or the
// given seconds are over:
//   stall_probe CLASS SECONDS LIMIT_MS [STOP_FILE]
// prints "probes=N longest_ms=X over=K limit_ms=L" and, for each wait over
// the limit, "stall at_ms=T waited_ms=W". Exit code 0 when no wait went
// over the limit, 1 when one did, 2 on bad arguments, 3 when no window of
// the class showed within the seconds.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr DWORD kPeriodMs = 10;
// Long enough that a stall is measured, not cut off at the limit.
constexpr UINT kSendTimeoutMs = 10000;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && argc != 5) return 2;
    const wchar_t* stopFile = argc == 5 ? argv[4] : nullptr;
    auto stopped = [&] {
        return stopFile && ::GetFileAttributesW(stopFile) != INVALID_FILE_ATTRIBUTES;
    };
    const wchar_t* windowClass = argv[1];
    const double seconds = std::wcstod(argv[2], nullptr);
    const double limitMs = std::wcstod(argv[3], nullptr);
    if (seconds <= 0 || limitMs <= 0) return 2;
    LARGE_INTEGER frequency;
    LARGE_INTEGER started;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&started);
    auto elapsedMs = [&] {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return Milliseconds(started, now, frequency);
    };

    HWND window = nullptr;
    while (!window && elapsedMs() < seconds * 1000.0) {
        window = ::FindWindowW(windowClass, nullptr);
        if (!window) ::Sleep(kPeriodMs);
    }
    if (!window) {
        std::printf("no window of the class\n");
        return 3;
    }

    unsigned long probes = 0;
    unsigned long over = 0;
    double longest = 0.0;
    while (elapsedMs() < seconds * 1000.0 && !stopped()) {
        LARGE_INTEGER before;
        LARGE_INTEGER after;
        DWORD_PTR answer = 0;
        ::QueryPerformanceCounter(&before);
        const LRESULT sent =
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &answer);
        ::QueryPerformanceCounter(&after);
        // A window destroyed during the send fails it at once: the end.
        if (!sent && !::IsWindow(window)) break;
        const double waited = Milliseconds(before, after, frequency);
        ++probes;
        if (waited > longest) longest = waited;
        if (waited > limitMs) {
            ++over;
            std::printf("stall at_ms=%.0f waited_ms=%.1f\n",
                        Milliseconds(started, before, frequency), waited);
        }
        if (!::IsWindow(window)) break;
        ::Sleep(kPeriodMs);
    }
    std::printf("probes=%lu longest_ms=%.1f over=%lu limit_ms=%.0f\n", probes, longest, over,
                limitMs);
    return over == 0 ? 0 : 1;
}
