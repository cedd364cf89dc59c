#include "kit/render.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/progress.h"

namespace tarn::kit {
namespace {

TEST(Render, NineGridSplitsDestAndSourceAtTheCorners) {
    // A 90 x 34 cell with 8-pixel borders stretched to 162 x 38 at 100 %.
    RECT dest{239, 279, 401, 317};
    RECT source{0, 34, 90, 68};
    RECT corner{8, 8, 8, 8};
    std::vector<ImagePiece> pieces = NineGridPieces(dest, source, corner, corner);
    ASSERT_EQ(pieces.size(), 9u);
    // Top-left keeps its size, the middle takes the rest.
    EXPECT_EQ(pieces[0].dest.right - pieces[0].dest.left, 8);
    EXPECT_EQ(pieces[0].source.bottom, 42);
    EXPECT_EQ(pieces[4].dest.left, 247);
    EXPECT_EQ(pieces[4].dest.right, 393);
    EXPECT_EQ(pieces[4].source.left, 8);
    EXPECT_EQ(pieces[4].source.right, 82);
    EXPECT_EQ(pieces[8].dest.bottom, 317);
    EXPECT_EQ(pieces[8].source.bottom, 68);
}

TEST(Render, NineGridWithoutCornersIsOneStretch) {
    std::vector<ImagePiece> pieces = NineGridPieces({0, 0, 960, 600}, {0, 0, 640, 400}, {}, {});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].dest.right, 960);
    EXPECT_EQ(pieces[0].source.right, 640);
}

TEST(Render, BordersWiderThanTheRectangleAreDropped) {
    std::vector<ImagePiece> pieces =
        NineGridPieces({0, 0, 10, 10}, {0, 0, 40, 40}, {12, 12, 12, 12}, {12, 12, 12, 12});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].source.right, 40);
}

TEST(Render, RoundedFillIsPremultipliedAndClearAtTheCorners) {
    const int w = 20, h = 10;
    std::vector<DWORD> pixels(w * h);
    FillRoundedPixels(pixels.data(), w, h, SIZE{8, 8}, 0x80FF0000u);
    // The centre: alpha 0x80, red premultiplied to 0x80.
    EXPECT_EQ(pixels[5 * w + 10], 0x80800000u);
    // The very corner lies outside the rounding.
    EXPECT_EQ(pixels[0], 0u);
    // Edge middles are fully covered.
    EXPECT_EQ(pixels[0 * w + 10], 0x80800000u);
    EXPECT_EQ(pixels[5 * w + 0], 0x80800000u);
    // A pixel on the curve is partly covered.
    DWORD partial = pixels[1 * w + 1] >> 24;
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, 0x80u);
}

TEST(Render, ProgressFillIsProportionalAndClamped) {
    struct Case {
        int width, min, max, value, fill;
    };
    const Case cases[] = {{540, 0, 100, 0, 0},     {540, 0, 100, 50, 270}, {540, 0, 100, 100, 540},
                          {540, 0, 100, 150, 540}, {540, 0, 100, -5, 0},   {810, 0, 100, 33, 267},
                          {540, 10, 10, 10, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressFill(c.width, c.min, c.max, c.value), c.fill) << c.value;
    }
}

}  // namespace
}  // namespace tarn::kit
