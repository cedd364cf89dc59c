/*
 * Checks how layout attribute text becomes numbers, rectangles, sizes, booleans and colours, and
 * how lengths and image file names follow the display scale. The parsers return an optional, so
 * malformed text is told apart from a valid zero. The tests share no state.
 */
#include "kit/attribute_parse.h"

#include <gtest/gtest.h>

namespace tarn::kit {
namespace {

TEST(AttributeParse, Rectangles) {
    struct Case {
        const wchar_t* text;
        bool ok;
        RECT rect;
    };
    // Blanks around a number and negative numbers are accepted. A missing, extra or empty part, or
    // text after a number, rejects the whole rectangle and not just that part.
    const Case cases[] = {
        {L"0,0,640,400", true, {0, 0, 640, 400}},
        {L" 239 , 279,401 ,317 ", true, {239, 279, 401, 317}},
        {L"-12,0,0,-1", true, {-12, 0, 0, -1}},
        {L"1,2,3", false, {}},
        {L"1,2,3,4,5", false, {}},
        {L"1,2,,4", false, {}},
        {L"1,2,3,4px", false, {}},
        {L"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        std::optional<RECT> rect = ParseRect(c.text);
        ASSERT_EQ(rect.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(rect->left, c.rect.left);
        EXPECT_EQ(rect->top, c.rect.top);
        EXPECT_EQ(rect->right, c.rect.right);
        EXPECT_EQ(rect->bottom, c.rect.bottom);
    }
}

TEST(AttributeParse, SizesIntsBools) {
    ASSERT_TRUE(ParseSize(L"640,400"));
    EXPECT_EQ(ParseSize(L"640,400")->cx, 640);
    EXPECT_EQ(ParseSize(L"640,400")->cy, 400);
    EXPECT_FALSE(ParseSize(L"640"));
    EXPECT_FALSE(ParseSize(L"a,b"));
    EXPECT_EQ(ParseInt(L"-7"), -7);
    EXPECT_EQ(ParseInt(L"+12"), 12);
    EXPECT_FALSE(ParseInt(L"-"));
    // This is beyond the largest 32-bit int, 2147483647, and must be refused rather than wrapped.
    EXPECT_FALSE(ParseInt(L"12345678901"));
    EXPECT_EQ(ParseBool(L"TRUE"), true);
    EXPECT_EQ(ParseBool(L"false"), false);
    EXPECT_FALSE(ParseBool(L"yes"));
}

TEST(AttributeParse, Colours) {
    struct Case {
        const wchar_t* text;
        std::optional<DWORD> color;
    };
    // Eight digits hold the alpha first; six digits get an opaque alpha, so #123456 becomes
    // 0xFF123456.
    const Case cases[] = {
        {L"#FF333333", 0xFF333333u}, {L"#80ffffff", 0x80FFFFFFu}, {L"#123456", 0xFF123456u},
        {L"FF333333", std::nullopt}, {L"#FF333", std::nullopt},   {L"#GG333333", std::nullopt},
        {L"#", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(ParseColor(c.text), c.color);
    }
}

TEST(AttributeParse, ScaleTruncatesAndNamesCarryThePercentage) {
    struct Case {
        int length;
        int dpi;
        int scaled;
    };
    // 239 at 144 dpi is 358.5 and gives 358. The row for -3 shows that -4.5 becomes -4, so the cut
    // is towards zero and not downwards.
    const Case cases[] = {{239, 96, 239}, {239, 144, 358}, {239, 192, 478},
                          {-3, 144, -4},  {13, 144, 19},   {0, 192, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleLength(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    }
    EXPECT_EQ(ScalePercent(96), 100);
    EXPECT_EQ(ScalePercent(144), 150);
    EXPECT_EQ(ScalePercent(192), 200);
    EXPECT_EQ(ScaledFileName(L"bg_main.png", 150), L"bg_main@150.png");
    EXPECT_EQ(ScaledFileName(L"bg_main.png", 200), L"bg_main@200.png");
    EXPECT_EQ(ScaledFileName(L"bg_main.png", 100), L"bg_main.png");
    EXPECT_EQ(ScaledFileName(L"noextension", 150), L"noextension@150");
    // The dot belongs to the folder a.b and not to an extension, so the suffix goes at the end.
    EXPECT_EQ(ScaledFileName(L"a.b/c", 200), L"a.b/c@200");
}

}  // namespace
}  // namespace tarn::kit
