#include "install/extraction_rules.h"

namespace tarn {
namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// 1601-01-01 to 1970-01-01 in seconds, and FILETIME ticks per second.
constexpr std::int64_t kEpochDifference = 11644473600LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

}  // namespace

std::wstring ExtractionFolderText(const std::wstring& folder) {
    if (!folder.empty() && IsSeparator(folder.back())) return folder;
    return folder + L'\\';
}

std::optional<std::wstring> WindowsItemPath(const std::wstring& archivePath) {
    std::wstring path = archivePath;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    if (path.empty() || path.front() == L'\\') return std::nullopt;
    // A colon names a drive ("C:x") or an alternate stream ("a.txt:s").
    if (path.find(L':') != std::wstring::npos) return std::nullopt;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        if (path.compare(start, end - start, L"..") == 0) return std::nullopt;
        start = end + 1;
    }
    return path;
}

std::optional<FILETIME> FileTimeFromUnix(std::int64_t seconds, long nanoseconds) {
    if (nanoseconds < 0 || nanoseconds >= 1000000000L) return std::nullopt;
    if (seconds < -kEpochDifference) return std::nullopt;
    // Beyond this the tick count no longer fits in 63 bits.
    if (seconds > INT64_MAX / kTicksPerSecond - kEpochDifference - 1) return std::nullopt;
    const std::uint64_t ticks =
        static_cast<std::uint64_t>((seconds + kEpochDifference) * kTicksPerSecond) +
        static_cast<std::uint64_t>(nanoseconds / 100);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

bool IsReadOnlyMode(unsigned mode) {
    return (mode & 0222u) == 0;
}

float ProgressAfterItems(double start, std::uint32_t done, std::uint32_t count) {
    if (count == 0) return static_cast<float>(start);
    return static_cast<float>(start + 60.0 * done / count);
}

}  // namespace tarn
