#include "forms/picture_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using forms::PicturePixels;
using forms::PixelOf;
using forms::Rgb;
using forms::RgbOf;
using forms::ScalePicture;
using forms::Size;

PicturePixels Noise(Size size, unsigned seed) {
    std::mt19937 random(seed);
    PicturePixels picture{size, {}};
    for (int i = 0; i < size.width * size.height; ++i) {
        picture.pixels.push_back(static_cast<std::uint32_t>(random()));  // the top byte too
    }
    return picture;
}

// One row of grey levels.
PicturePixels Greys(std::initializer_list<int> levels) {
    PicturePixels picture{{static_cast<int>(levels.size()), 1}, {}};
    for (const int level : levels) {
        const auto v = static_cast<std::uint8_t>(level);
        picture.pixels.push_back(PixelOf({v, v, v}));
    }
    return picture;
}

std::vector<int> Reds(const PicturePixels& picture) {
    std::vector<int> reds;
    for (const std::uint32_t p : picture.pixels) {
        reds.push_back(RgbOf(p).red);
    }
    return reds;
}

TEST(ScalePicture, AtItsOwnSizeEveryPixelStaysAndTheTopByteIsNotRead) {
    const PicturePixels picture = Noise({37, 23}, 1);
    const PicturePixels same = ScalePicture(picture, picture.size);
    EXPECT_EQ(same.size, picture.size);
    std::vector<std::uint32_t> colours;
    for (const std::uint32_t p : picture.pixels) {
        colours.push_back(p & 0xFFFFFFu);
    }
    EXPECT_EQ(same.pixels, colours);
}

TEST(ScalePicture, OneColourStaysThatColourAtAnySize) {
    const Rgb colour{200, 17, 99};
    const PicturePixels plain{{7, 5}, std::vector<std::uint32_t>(35, PixelOf(colour))};
    for (const Size to : {Size{1, 1}, Size{3, 2}, Size{7, 11}, Size{50, 3}, Size{13, 40}}) {
        const PicturePixels scaled = ScalePicture(plain, to);
        ASSERT_EQ(scaled.size, to);
        EXPECT_EQ(scaled.pixels,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(to.width * to.height),
                                             PixelOf(colour)))
            << to.width << "x" << to.height;
    }
}

TEST(ScalePicture, GrowingInterpolatesBetweenNeighboursAndKeepsTheEdges) {
    // Twice as wide: each new pixel's centre a quarter of the way from its nearest
    // source pixel's centre to the next; the outer ones have only one neighbour.
    EXPECT_EQ(Reds(ScalePicture(Greys({0, 255}), {4, 1})), (std::vector<int>{0, 64, 191, 255}));
    EXPECT_EQ(Reds(ScalePicture(Greys({0, 100, 200}), {6, 1})),
              (std::vector<int>{0, 25, 75, 125, 175, 200}));
}

TEST(ScalePicture, ShrinkingLeavesNoSourcePixelOut) {
    // Every other pixel bright: taking every other pixel would make it all dark or
    // all bright; each of the two pixels of the half-size row takes in its own two
    // source pixels and, with less weight, the nearest beyond.
    const PicturePixels stripes = Greys({0, 255, 0, 255, 0, 255, 0, 255});
    for (const int level : Reds(ScalePicture(stripes, {4, 1}))) {
        EXPECT_GT(level, 64);
        EXPECT_LT(level, 192);
    }
    // A single bright pixel is seen at any smaller size.
    const PicturePixels star = Greys({0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0});
    for (int width = 1; width < 11; ++width) {
        int brightest = 0;
        for (const int level : Reds(ScalePicture(star, {width, 1}))) {
            brightest = std::max(brightest, level);
        }
        EXPECT_GT(brightest, 255 / 11) << "at width " << width;
    }
}

TEST(ScalePicture, EachDirectionOnItsOwn) {
    // Colours that change only across stay the same down every column, at any
    // size, and each channel goes its own way.
    PicturePixels across{{5, 4}, {}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            across.pixels.push_back(
                PixelOf({static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(255 - x * 60),
                         static_cast<std::uint8_t>(x == 2 ? 255 : 0)}));
        }
    }
    const PicturePixels scaled = ScalePicture(across, {9, 7});
    for (int x = 0; x < 9; ++x) {
        for (int y = 1; y < 7; ++y) {
            EXPECT_EQ(scaled.At(x, y), scaled.At(x, 0)) << x << "," << y;
        }
        EXPECT_EQ(RgbOf(scaled.At(x, 0)).red + RgbOf(scaled.At(x, 0)).green, 255) << "at " << x;
    }
    // And the width scaled alone is what the first row of the whole is.
    const PicturePixels row = ScalePicture(
        PicturePixels{{5, 1}, {across.pixels.begin(), across.pixels.begin() + 5}}, {9, 1});
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(row.At(x, 0), scaled.At(x, 0));
    }
}

TEST(ScalePicture, NothingToScaleGivesAnEmptyPicture) {
    const PicturePixels picture = Noise({4, 4}, 2);
    for (const Size to : {Size{0, 4}, Size{4, 0}, Size{-1, 3}}) {
        EXPECT_TRUE(ScalePicture(picture, to).pixels.empty());
    }
    EXPECT_TRUE(ScalePicture(PicturePixels{}, {3, 3}).pixels.empty());
}

}  // namespace
