/*
 * Decides whether a browser window may follow an address. MayNavigate has ReadSite reduce both
 * addresses to scheme, host and port, then compares the results. ReadSite gives nothing for an
 * address it cannot read without doubt, and that counts as a refusal; with an unreadable home only
 * about:blank is allowed.
 */
#include "ui/page_address.h"

#include <optional>
#include <string>

namespace tarn {
namespace {

struct Site {
    bool secure = false;
    std::wstring host;  // ASCII letters in lower case
    unsigned port = 0;
    bool defaultPort = false;
};

// Folds A to Z alone, so the result does not depend on the locale and other letters have to match
// exactly.
wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring Lower(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = AsciiLower(c);
    return lower;
}

// Characters that would let one reader see another host than the next:
// user names, escapes, backslashes (a separator to some browsers) and blanks.
bool IsDoubtful(wchar_t c) {
    return c == L'@' || c == L'%' || c == L'\\' || c <= L' ' || c == 0x7f;
}

std::optional<unsigned> Port(std::wstring_view digits) {
    // Five digits give at most 99999, so the sum cannot overflow before the range check. Leading
    // zeros count as digits: 00080 is read as 80, 000080 is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned port = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        port = port * 10 + static_cast<unsigned>(c - L'0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    return port;
}

std::optional<Site> ReadSite(std::wstring_view address) {
    Site site;
    const size_t colon = address.find(L':');
    if (colon == std::wstring_view::npos) return std::nullopt;
    const std::wstring scheme = Lower(address.substr(0, colon));
    if (scheme == L"https") {
        site.secure = true;
    } else if (scheme != L"http") {
        return std::nullopt;
    }
    std::wstring_view rest = address.substr(colon + 1);
    if (rest.substr(0, 2) != L"//") return std::nullopt;
    rest.remove_prefix(2);
    const std::wstring_view authority = rest.substr(0, rest.find_first_of(L"/?#"));
    for (wchar_t c : authority) {
        if (IsDoubtful(c)) return std::nullopt;
    }
    std::wstring_view host = authority;
    std::wstring_view portText;
    bool hasPort = false;
    // A bracketed host contains colons itself, so the port is looked for only behind the bracket:
    // "[::1]:8080" gives the host "[::1]" and port 8080.
    if (!authority.empty() && authority.front() == L'[') {
        const size_t close = authority.find(L']');
        if (close == std::wstring_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::wstring_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != L':') return std::nullopt;
            portText = after.substr(1);
            hasPort = true;
        }
    } else {
        // Splits at the first colon. In "a:1:2" the port text is "1:2", which Port refuses.
        const size_t portColon = authority.find(L':');
        if (portColon != std::wstring_view::npos) {
            host = authority.substr(0, portColon);
            portText = authority.substr(portColon + 1);
            hasPort = true;
        }
    }
    if (host.empty()) return std::nullopt;
    const unsigned standard = site.secure ? 443 : 80;
    if (hasPort) {
        const std::optional<unsigned> port = Port(portText);
        if (!port) return std::nullopt;
        site.port = *port;
    } else {
        site.port = standard;
    }
    site.defaultPort = site.port == standard;
    site.host = Lower(host);
    return site;
}

}  // namespace

bool MayNavigate(std::wstring_view home, std::wstring_view requested) {
    if (Lower(requested) == L"about:blank") return true;
    const std::optional<Site> from = ReadSite(home);
    const std::optional<Site> to = ReadSite(requested);
    if (!from || !to || from->host != to->host) return false;
    if (from->secure && !to->secure) return false;
    // The second test lets an http home on 80 move to https on 443, although the numbers differ.
    // From http on 8080 only port 8080 passes.
    return from->port == to->port || (from->defaultPort && to->defaultPort);
}

}  // namespace tarn
