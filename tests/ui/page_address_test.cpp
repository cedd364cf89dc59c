#include "ui/page_address.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct Row {
    const wchar_t* requested;
    bool allowed;
};

void ExpectFrom(const wchar_t* home, std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        EXPECT_EQ(MayNavigate(home, row.requested), row.allowed)
            << testing::PrintToString(std::wstring(home)) << " to "
            << testing::PrintToString(std::wstring(row.requested));
    }
}

TEST(MayNavigate, OnlyPagesOfTheHomeSite) {
    ExpectFrom(L"https://www.tarntools.com/agreement.html",
               {
                   {L"https://www.tarntools.com/agreement.html", true},
                   {L"https://www.tarntools.com/privacy.html", true},
                   {L"https://www.tarntools.com/", true},
                   {L"https://www.tarntools.com", true},
                   {L"https://www.tarntools.com?lang=en", true},
                   {L"https://www.tarntools.com#terms", true},
                   {L"https://www.tarntools.com/a/b/../c.html?x=@evil.example", true},
                   // Host names and schemes ignore case.
                   {L"https://WWW.TarnTools.COM/agreement.html", true},
                   {L"HTTPS://www.tarntools.com/agreement.html", true},
                   {L"https://www.tarntools.com:443/agreement.html", true},
                   {L"about:blank", true},
                   {L"ABOUT:BLANK", true},

                   {L"https://evil.example/agreement.html", false},
                   {L"https://tarntools.com/agreement.html", false},
                   {L"https://www.tarntools.com.evil.example/", false},
                   {L"https://evil.example/www.tarntools.com/", false},
                   {L"https://evilwww.tarntools.com/", false},
                   // User names: the host is what follows the "@".
                   {L"https://www.tarntools.com@evil.example/", false},
                   {L"https://www.tarntools.com:443@evil.example/", false},
                   {L"https://user:secret@www.tarntools.com/", false},
                   {L"https://www.tarntools.com\\@evil.example/", false},
                   {L"https://www.tarntools.com%2Eevil.example/", false},
                   {L"https://www.tarntools.com%40evil.example/", false},
                   {L"https://www.tarntools.com./", false},
                   // Other ports, and no way down to plain http.
                   {L"https://www.tarntools.com:8443/agreement.html", false},
                   {L"https://www.tarntools.com:80/agreement.html", false},
                   {L"https://www.tarntools.com:/agreement.html", false},
                   {L"https://www.tarntools.com:99999/", false},
                   {L"https://www.tarntools.com:0443x/", false},
                   {L"http://www.tarntools.com/agreement.html", false},
                   // Other schemes.
                   {L"file:///C:/Windows/win.ini", false},
                   {L"file://www.tarntools.com/agreement.html", false},
                   {L"javascript:alert(document.cookie)", false},
                   {L"JavaScript:location='https://evil.example/'", false},
                   {L"about:config", false},
                   {L"about:blank#x", false},
                   {L"about:", false},
                   {L"res://ieframe.dll/navcancl.htm", false},
                   {L"ftp://www.tarntools.com/", false},
                   {L"mailto:someone@www.tarntools.com", false},
                   {L"data:text/html,<script>alert(1)</script>", false},
                   {L"vbscript:msgbox(1)", false},
                   // Not plain enough to read.
                   {L"", false},
                   {L"https:", false},
                   {L"https://", false},
                   {L"https:///agreement.html", false},
                   {L"https:www.tarntools.com/agreement.html", false},
                   {L"//www.tarntools.com/agreement.html", false},
                   {L" https://www.tarntools.com/", false},
                   {L"https:// www.tarntools.com/", false},
                   {L"https://www.tarntools.com /", false},
                   {L"www.tarntools.com/agreement.html", false},
               });
}

TEST(MayNavigate, PortsAndPlainHttpHomes) {
    ExpectFrom(L"http://127.0.0.1:8080/licence.html",
               {
                   {L"http://127.0.0.1:8080/other.html", true},
                   {L"https://127.0.0.1:8080/other.html", true},
                   {L"http://127.0.0.1/other.html", false},
                   {L"http://127.0.0.1:8081/other.html", false},
                   {L"http://127.0.0.2:8080/other.html", false},
                   {L"http://localhost:8080/other.html", false},
               });
    // An http home may move up to https on the standard ports.
    ExpectFrom(L"http://site.test/licence.html",
               {
                   {L"http://site.test:80/other.html", true},
                   {L"https://site.test/other.html", true},
                   {L"https://site.test:443/other.html", true},
                   // The home's own port, whatever the scheme speaks on it.
                   {L"https://site.test:80/other.html", true},
                   {L"https://site.test:8443/other.html", false},
                   {L"http://site.test:443/other.html", false},
               });
    ExpectFrom(L"http://[::1]:8080/licence.html", {
                                                      {L"http://[::1]:8080/other.html", true},
                                                      {L"http://[::1]/other.html", false},
                                                      {L"http://[::2]:8080/other.html", false},
                                                      {L"http://[::1:8080/other.html", false},
                                                      {L"http://[::1]x:8080/other.html", false},
                                                  });
}

TEST(MayNavigate, AHomeThatIsNoWebAddressAllowsOnlyABlankPage) {
    for (const wchar_t* home :
         {L"", L"file:///C:/licence.html", L"javascript:x", L"https://user@www.tarntools.com/"}) {
        ExpectFrom(home, {
                             {L"about:blank", true},
                             {L"https://www.tarntools.com/", false},
                             {home, false},
                         });
    }
}

}  // namespace
}  // namespace tarn
