#include "report/text_encoding.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(TextEncoding, Utf8BothWays) {
    const std::pair<std::wstring, std::string> cases[] = {
        {L"", ""},
        {L"700011", "700011"},
        // Chinese characters take three bytes each.
        {L"\u9e70\u96bc", "\xE9\xB9\xB0\xE9\x9A\xBC"},
        {L"a\u00e9", "a\xC3\xA9"},
        // A surrogate pair is one four-byte sequence.
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
        // Embedded nulls are converted, not treated as the end.
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [wide, bytes] : cases) {
        EXPECT_EQ(ToUtf8(wide), bytes);
        EXPECT_EQ(FromUtf8(bytes), wide);
    }
    EXPECT_EQ(ToUtf8(L"\u9e70\u96bc\u52a9\u7406").size(), 12u);
}

TEST(TextEncoding, CodePages437And936) {
    EXPECT_EQ(ToCodePage(L"700011", 437), "700011");
    EXPECT_EQ(ToCodePage(L"\u00e9", 437), "\x82");
    EXPECT_EQ(ToCodePage(L"\u9e70\u96bc", 936), "\xD3\xA5\xF6\xC0");
    EXPECT_EQ(ToCodePage(L"abc", 936), "abc");
    EXPECT_EQ(ToCodePage(L"", 936), "");
    // A code page the system does not know gives nothing.
    EXPECT_EQ(ToCodePage(L"abc", 12345), "");
}

TEST(TextEncoding, OemTextUsesTheSystemOemCodePage) {
    const std::wstring text = L"source-\u00e9\u9e70";
    EXPECT_EQ(ToOemText(text), ToCodePage(text, ::GetOEMCP()));
    EXPECT_EQ(ToOemText(L"700011"), "700011");
}

}  // namespace
}  // namespace tarn
