#include "kit/scroll_math.h"

#include <gtest/gtest.h>

namespace tarn::kit {
namespace {

// A view 100 high over content 1000 high, lines of 20: the farthest position is 900.
constexpr int kContent = 1000;
constexpr int kView = 100;
constexpr int kLine = 20;

TEST(ScrollMath, ClampsToTheContent) {
    EXPECT_EQ(MaxScroll(kContent, kView), 900);
    EXPECT_EQ(MaxScroll(50, kView), 0);
    EXPECT_EQ(ClampScroll(-5, kContent, kView), 0);
    EXPECT_EQ(ClampScroll(901, kContent, kView), 900);
    EXPECT_EQ(ClampScroll(450, kContent, kView), 450);
    EXPECT_EQ(ClampScroll(30, 50, kView), 0);
}

TEST(ScrollMath, KeysMoveByLinesPagesAndToTheEnds) {
    struct Case {
        ScrollKey key;
        int from;
        int to;
    };
    const Case cases[] = {
        {ScrollKey::kLineDown, 0, 20},
        {ScrollKey::kLineUp, 20, 0},
        {ScrollKey::kLineUp, 10, 0},
        {ScrollKey::kLineDown, 890, 900},
        // A page keeps one line of the last one in sight: 100 - 20.
        {ScrollKey::kPageDown, 0, 80},
        {ScrollKey::kPageUp, 500, 420},
        {ScrollKey::kPageDown, 850, 900},
        {ScrollKey::kPageUp, 50, 0},
        {ScrollKey::kHome, 640, 0},
        {ScrollKey::kEnd, 0, 900},
        {ScrollKey::kEnd, 900, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << " from " << c.from);
        EXPECT_EQ(ScrollForKey(c.key, c.from, kLine, kContent, kView), c.to);
    }
    // A view hardly taller than a line still pages by a whole line.
    EXPECT_EQ(ScrollForKey(ScrollKey::kPageDown, 0, kLine, kContent, 25), 20);
    // Content that fits never moves.
    EXPECT_EQ(ScrollForKey(ScrollKey::kEnd, 0, kLine, 80, kView), 0);
}

TEST(ScrollMath, PageDownRepeatedReachesTheEnd) {
    int position = 0;
    int presses = 0;
    while (position < MaxScroll(kContent, kView) && presses < 100) {
        position = ScrollForKey(ScrollKey::kPageDown, position, kLine, kContent, kView);
        ++presses;
    }
    EXPECT_EQ(position, 900);
    EXPECT_EQ(presses, 12);  // 11 pages of 80 reach 880, the twelfth stops at 900
}

TEST(ScrollMath, WheelTurnsScrollByTheSystemsLines) {
    struct Case {
        int delta;
        int linesPerNotch;
        int from;
        int to;
    };
    const Case cases[] = {
        {-120, 3, 0, 60},  {120, 3, 60, 0},     {-240, 3, 0, 120}, {-120, 1, 100, 120},
        {-60, 3, 0, 30},  // half a notch of a precise wheel
        {120, 3, 10, 0},   {-120, 3, 880, 900}, {-120, -1, 0, 80},  // a notch set to scroll a page
        {-120, 0, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.delta << " x" << c.linesPerNotch << " from " << c.from);
        EXPECT_EQ(ScrollForWheel(c.delta, c.linesPerNotch, c.from, kLine, kContent, kView), c.to);
    }
}

TEST(ScrollMath, ThumbShowsTheVisibleShare) {
    struct Case {
        int track;
        int minimum;
        int position;
        int content;
        ThumbSpan thumb;
    };
    const Case cases[] = {
        // A tenth of the content shows: a thumb a tenth of the track.
        {200, 10, 0, kContent, {0, 20}},
        {200, 10, 900, kContent, {180, 20}},
        {200, 10, 450, kContent, {90, 20}},
        // Never shorter than the minimum; the travel shrinks accordingly.
        {200, 40, 900, kContent, {160, 40}},
        {200, 40, 450, kContent, {80, 40}},
        // All fits: the whole track.
        {200, 10, 0, 80, {0, 200}},
        // A track shorter than the minimum.
        {30, 40, 0, kContent, {0, 30}},
        {0, 10, 0, kContent, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.track << "/" << c.minimum << " at " << c.position);
        ThumbSpan thumb = ThumbFor(c.track, c.minimum, c.position, c.content, kView);
        EXPECT_EQ(thumb.offset, c.thumb.offset);
        EXPECT_EQ(thumb.length, c.thumb.length);
    }
}

TEST(ScrollMath, DraggingTheThumbIsTheInverseOfPlacingIt) {
    // Travel 180 over 900 positions: every thumb offset maps back to itself.
    for (int offset = 0; offset <= 180; ++offset) {
        int position = ScrollForThumbOffset(offset, 200, 10, kContent, kView);
        EXPECT_EQ(ThumbFor(200, 10, position, kContent, kView).offset, offset) << offset;
    }
    EXPECT_EQ(ScrollForThumbOffset(-30, 200, 10, kContent, kView), 0);
    EXPECT_EQ(ScrollForThumbOffset(500, 200, 10, kContent, kView), 900);
    EXPECT_EQ(ScrollForThumbOffset(90, 200, 10, kContent, kView), 450);
    EXPECT_EQ(ScrollForThumbOffset(50, 200, 10, 80, kView), 0);
}

TEST(ScrollMath, TrackPressesPageTowardsThePress) {
    // At 450 the thumb covers offsets 90 to 109 of a 200 track.
    EXPECT_EQ(ScrollForTrackPress(10, 200, 10, 450, kLine, kContent, kView), 370);
    EXPECT_EQ(ScrollForTrackPress(150, 200, 10, 450, kLine, kContent, kView), 530);
    EXPECT_EQ(ScrollForTrackPress(95, 200, 10, 450, kLine, kContent, kView), 450);
    EXPECT_EQ(ScrollForTrackPress(199, 200, 10, 880, kLine, kContent, kView), 900);
}

}  // namespace
}  // namespace tarn::kit
