#include "install/extraction_rules.h"

namespace tarn {
namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// 1601-01-01 to 1970-01-01 in seconds, and FILETIME ticks per second.
constexpr std::int64_t kEpochDifference = 11644473600LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool SameLetters(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (AsciiUpper(text[i]) != upper[i]) return false;
    }
    return true;
}

// The digits Windows takes after "COM" and "LPT": 0 to 9 and the
// superscripts one, two and three.
bool IsPortDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'\u00b9' || c == L'\u00b2' || c == L'\u00b3';
}

bool IsDeviceBase(std::wstring_view base) {
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (SameLetters(base, device)) return true;
    }
    return base.size() == 4 && IsPortDigit(base[3]) &&
           (SameLetters(base.substr(0, 3), L"COM") || SameLetters(base.substr(0, 3), L"LPT"));
}

}  // namespace

bool IsRefusedComponent(std::wstring_view component) {
    if (component.empty()) return true;
    if (component.back() == L'.' || component.back() == L' ') return true;
    // Windows reads a device name up to the first dot, ignoring the spaces
    // before it: "nul .txt" is the device too.
    std::wstring_view base = component.substr(0, component.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.remove_suffix(1);
    return IsDeviceBase(base);
}

std::wstring CaseFoldedPath(const std::wstring& windowsPath) {
    if (windowsPath.empty()) return windowsPath;
    std::wstring folded(windowsPath.size(), L'\0');
    const int size = static_cast<int>(windowsPath.size());
    // The invariant locale: one answer on every machine, letter for letter,
    // as the file system's own upper-case table maps names.
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, windowsPath.c_str(), size,
                        folded.data(), size, nullptr, nullptr, 0) != size) {
        return windowsPath;
    }
    return folded;
}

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
        const std::wstring_view component(path.data() + start, end - start);
        // ".." climbs out; it also ends in a dot, as "." does.
        if (IsRefusedComponent(component)) return std::nullopt;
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

bool ShowsAnotherPercent(float before, float after) {
    return static_cast<int>(before) != static_cast<int>(after);
}

}  // namespace tarn
