/*
 * Checks the two calculations behind the rotating banners. NextBanner takes the current banner's
 * index and gives the picture to leave underneath, the next one to lay over it at fade 0, and the
 * caption id; NextFade then raises that fade step by step until it is opaque. The functions are
 * given the current index or level and return the next, so the caller has to carry the value from
 * call to call, as the loops here do.
 */
#include "ui/banner_rotation.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(BannerRotation, EachTickFadesTheNextBannerInOverTheOneBefore) {
    struct Case {
        int tick;
        int index;
        const wchar_t* under;
        const wchar_t* over;
        const wchar_t* captionId;
    };
    // After banner 3 the index wraps to 1, never to 0, and each row's lower picture is the upper
    // one of the row before.
    const Case cases[] = {
        {1, 2, L"bg_banner1.png", L"file='bg_banner2.png' fade='0'", L"DES_TEXT2"},
        {2, 3, L"bg_banner2.png", L"file='bg_banner3.png' fade='0'", L"DES_TEXT3"},
        // Counting banner 1 shown at the start, the fourth banner shown.
        {3, 1, L"bg_banner3.png", L"file='bg_banner1.png' fade='0'", L"DES_TEXT1"},
        {4, 2, L"bg_banner1.png", L"file='bg_banner2.png' fade='0'", L"DES_TEXT2"},
    };
    // The rotation starts on banner 1.
    int index = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        const BannerFrame frame = NextBanner(index);
        EXPECT_EQ(frame.index, c.index);
        EXPECT_EQ(frame.banner, BannerFile(c.index));
        EXPECT_EQ(frame.under, c.under);
        EXPECT_EQ(frame.over, c.over);
        EXPECT_EQ(frame.captionId, c.captionId);
        // Feeding the index back makes each row depend on the one before it.
        index = frame.index;
    }
}

TEST(BannerRotation, FadesInByFiveToOpaqueInFiftyOneSteps) {
    int level = 0;
    int steps = 0;
    FadeFrame frame;
    // The limit of 100 steps ends the loop if done never comes, and the step count below then
    // reports the failure.
    do {
        frame = NextFade(level, L"bg_banner2.png");
        ++steps;
        // The level is capped at 255: 245 gives 250, and 250 gives 255. From 0 that takes 255 / 5
        // = 51 steps.
        EXPECT_EQ(frame.level, level + 5 > 254 ? 255 : level + 5);
        level = frame.level;
    } while (!frame.done && steps < 100);
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(level, 255);
    EXPECT_EQ(frame.image, L"file='bg_banner2.png' fade='255'");
}

TEST(BannerRotation, FadeImagesNameTheBannerAndTheLevel) {
    struct Case {
        int level;
        int next;
        bool done;
        const wchar_t* image;
    };
    // A level of 254 cannot be reached from 0 in fives, but it shows the cap: 259 becomes 255, and
    // done is set in that same step.
    const Case cases[] = {
        {0, 5, false, L"file='bg_banner3.png' fade='5'"},
        {245, 250, false, L"file='bg_banner3.png' fade='250'"},
        {250, 255, true, L"file='bg_banner3.png' fade='255'"},
        {254, 255, true, L"file='bg_banner3.png' fade='255'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const FadeFrame frame = NextFade(c.level, L"bg_banner3.png");
        EXPECT_EQ(frame.level, c.next);
        EXPECT_EQ(frame.done, c.done);
        EXPECT_EQ(frame.image, c.image);
    }
}

}  // namespace
}  // namespace tarn
