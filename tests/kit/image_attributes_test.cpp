/*
 * Runs one table of attribute strings through ParseImageAttributes and compares every parsed part
 * with the expected row. A string is either a bare file name or a list of quoted keys, and a
 * rejected one must give an empty optional with no partial result.
 */
#include "kit/image_attributes.h"

#include <gtest/gtest.h>

namespace tarn::kit {
namespace {

// RECT is a plain Win32 struct without an equality operator, so the edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ImageAttributes, ParsesBareNamesAndQuotedKeys) {
    // The fields after ok count only when ok is true. The two has flags keep an absent rectangle
    // apart from one that is present but all zero.
    struct Case {
        const wchar_t* text;
        bool ok;
        const wchar_t* file;
        bool hasSource;
        RECT source;
        bool hasDest;
        RECT dest;
        RECT corner;
        int fade;
    };
    // Left-out keys show their defaults here: fade is 255, corner is all zero, and source and dest
    // stay empty. A fade of 0 is a valid value and must not turn into that default.
    const Case cases[] = {
        {L"bg_main.png", true, L"bg_main.png", false, {}, false, {}, {}, 255},
        {L"  bg_main.png ", true, L"bg_main.png", false, {}, false, {}, {}, 255},
        {L"file='btn_bg.png' source='0,34,90,68' corner='8,8,8,8'",
         true,
         L"btn_bg.png",
         true,
         {0, 34, 90, 68},
         false,
         {},
         {8, 8, 8, 8},
         255},
        {L"file='btn_check.png' source='36,0,54,18' dest='0,0,18,18'",
         true,
         L"btn_check.png",
         true,
         {36, 0, 54, 18},
         true,
         {0, 0, 18, 18},
         {},
         255},
        {L"file=\"bg_banner3.png\" fade=\"0\"",
         true,
         L"bg_banner3.png",
         false,
         {},
         false,
         {},
         {},
         0},
        {L"file = 'a.png'  fade='128' xtiled='true'",
         true,
         L"a.png",
         false,
         {},
         false,
         {},
         {},
         128},
        {L"file='loading.png' source='0,0,20,20'",
         true,
         L"loading.png",
         true,
         {0, 0, 20, 20},
         false,
         {},
         {},
         255},
        // Bad input draws nothing rather than something half-understood.
        {L"file='a.png", false, L"", false, {}, false, {}, {}, 0},
        {L"file=a.png", false, L"", false, {}, false, {}, {}, 0},
        {L"file='a.png' source='1,2'", false, L"", false, {}, false, {}, {}, 0},
        {L"file='a.png' fade='300'", false, L"", false, {}, false, {}, {}, 0},
        {L"file='' source='0,0,20,20'", false, L"", false, {}, false, {}, {}, 0},
        {L"source='0,0,20,20'", false, L"", false, {}, false, {}, {}, 0},
        {L"", false, L"", false, {}, false, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        std::optional<ImageAttributes> attrs = ParseImageAttributes(c.text);
        // This has to be an ASSERT, because the lines below dereference the optional. A mismatch
        // therefore ends the whole test, and the rows after it do not run.
        ASSERT_EQ(attrs.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(attrs->file, c.file);
        ASSERT_EQ(attrs->source.has_value(), c.hasSource);
        if (c.hasSource) {
            EXPECT_TRUE(SameRect(*attrs->source, c.source));
        }
        ASSERT_EQ(attrs->dest.has_value(), c.hasDest);
        if (c.hasDest) {
            EXPECT_TRUE(SameRect(*attrs->dest, c.dest));
        }
        EXPECT_TRUE(SameRect(attrs->corner, c.corner));
        EXPECT_EQ(attrs->fade, c.fade);
    }
}

}  // namespace
}  // namespace tarn::kit
