#include "forms/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>

#include "forms/colour.h"
#include "forms/font.h"
#include "tests/support/recording_backend.h"

namespace {

using forms::Point;
using forms::Rect;

// An inch has 1440 twips, so pixels are twips * dpi / 1440 before rounding: 6705 at 120 DPI is
// 558.75, giving 559.
struct TwipsCase {
    int dpi;
    int twips;
    int pixels;
};

void PrintTo(const TwipsCase& c, std::ostream* os) {
    *os << c.twips << " twips at " << c.dpi << " DPI";
}

class TwipsToPixelsTable : public testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixelsTable, RoundsToTheNearestPixelHalvesAwayFromZero) {
    EXPECT_EQ(forms::TwipsToPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// The exact halves are at 144 DPI, where a pixel is 10 twips: 670.5 gives 671 and 25.5 gives 26.
// The negative rows show that rounding works on the distance from zero, as -8 at 96 DPI is about
// -0.53 and gives -1.
INSTANTIATE_TEST_SUITE_P(
    Dpis, TwipsToPixelsTable,
    testing::Values(TwipsCase{96, 15, 1}, TwipsCase{96, 6705, 447}, TwipsCase{96, -120, -8},
                    TwipsCase{96, 7, 0}, TwipsCase{96, 8, 1},  // 7.5 twips is half a pixel
                    TwipsCase{96, -8, -1}, TwipsCase{120, 12, 1}, TwipsCase{120, 6705, 559},
                    TwipsCase{120, 255, 21}, TwipsCase{144, 6705, 671},  // 670.5
                    TwipsCase{144, 255, 26}, TwipsCase{144, -120, -12}, TwipsCase{192, 15, 2},
                    TwipsCase{192, 255, 34}, TwipsCase{192, 3300, 440}));

TEST(TwipsToPixels, RectanglesConvertTheirEdges) {
    // 255 twips at 144 DPI would be 25.5 pixels wide on its own; edges at 6480 and
    // 6735 twips land on 648 and 674, so the width follows from the edges.
    EXPECT_EQ(forms::TwipsToPixels(Rect{6480, 0, 255, 255}, 144), (Rect{648, 0, 26, 26}));
    // Two rectangles that touch in twips still touch in pixels.
    const Rect upper = forms::TwipsToPixels(Rect{0, 7, 100, 8}, 96);
    // The shared edge is 7 + 8 = 15 twips for the upper rectangle and 15 for the lower, and both
    // give pixel 1, so neither a gap nor an overlap opens.
    const Rect lower = forms::TwipsToPixels(Rect{0, 15, 100, 8}, 96);
    EXPECT_EQ(upper.Bottom(), lower.top);
    EXPECT_EQ(forms::TwipsToPixels(Point{4500, 1050}, 96), (Point{300, 70}));
}

// A point is 1/72 inch, so the height is points * dpi / 72 before rounding: 20.25 at 96 DPI is
// exactly 27.
struct FontCase {
    double points;
    int dpi;
    int pixels;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.points << " pt at " << c.dpi << " DPI";
}

class FontPixelHeight : public testing::TestWithParam<FontCase> {};

TEST_P(FontPixelHeight, IsTheNearestWholePixelAHalfRoundingDown) {
    const forms::FontRequest request{"Arial", GetParam().points, forms::kBold, 0};
    const forms::Font font = forms::ResolveFont(request, GetParam().dpi);
    EXPECT_EQ(font.pixelHeight, GetParam().pixels);
    // Only the size depends on the DPI; the family and the weight must come through as requested.
    EXPECT_EQ(font.family, "Arial");
    EXPECT_EQ(font.weight, forms::kBold);
}

// 16.5 gives 16 and 55.5 gives 55, which rules out rounding halves up or to the even number, while
// 13.75 giving 14 rules out plain truncation.
INSTANTIATE_TEST_SUITE_P(Sizes, FontPixelHeight,
                         testing::Values(FontCase{8.25, 96, 11}, FontCase{20.25, 96, 27},
                                         FontCase{27.75, 96, 37}, FontCase{12, 96, 16},
                                         FontCase{18, 96, 24}, FontCase{24, 96, 32},
                                         FontCase{8.25, 120, 14},   // 13.75
                                         FontCase{27.75, 120, 46},  // 46.25
                                         FontCase{8.25, 144, 16},   // 16.5
                                         FontCase{20.25, 144, 40},  // 40.5
                                         FontCase{27.75, 144, 55},  // 55.5
                                         FontCase{12, 144, 24}, FontCase{20.25, 192, 54},
                                         FontCase{27.75, 192, 74}));

// The scales desktops offer, and ratios between them as a toolkit multiplies them
// (a global factor times a screen's): each to the nearest DPI, a half up.
TEST(DpiForPixelRatio, Is96TimesTheRatioToTheNearestWholeDpi) {
    constexpr struct {
        double ratio;
        int dpi;
    } kCases[] = {{1, 96},        {1.25, 120},
                  {1.5, 144},     {1.75, 168},
                  {2, 192},       {2.5, 240},
                  {4.0 / 3, 128}, {1.5 * 1.25, 180},
                  {0.75, 72},     {65.0 / 64, 98} /* 97.5: a half, up */,
                  {63.0 / 64, 95} /* 94.5 */};
    for (const auto& scale : kCases) {
        EXPECT_EQ(forms::DpiForPixelRatio(scale.ratio), scale.dpi) << scale.ratio;
    }
}

// Three different bytes in 0x00563412 expose a swap of red and blue, which pure yellow and red
// could not fully show.
TEST(Colour, LowByteIsRedAndTopBitMeansSystemColour) {
    EXPECT_EQ(forms::ToRgb(forms::kYellow), (forms::Rgb{255, 255, 0}));
    EXPECT_EQ(forms::ToRgb(forms::kRed), (forms::Rgb{255, 0, 0}));
    EXPECT_EQ(forms::ToRgb(forms::Colour{0x00563412}), (forms::Rgb{0x12, 0x34, 0x56}));
    EXPECT_FALSE(forms::kLightGrey.IsSystem());
    EXPECT_TRUE(forms::kWindowBackground.IsSystem());
    EXPECT_EQ(forms::kWindowBackground.System(), forms::SystemColour::WindowBackground);
}

// The expected colours for text and button carry the index in blue, 0x0F as 15 for instance, so a
// lookup that lands on the wrong system colour shows up. The last row has a clear top bit and must
// skip the lookup.
TEST(Colour, SystemColoursResolveThroughTheDeviceByName) {
    testsupport::RecordingBackend device;
    const struct {
        std::uint32_t value;
        forms::Rgb rgb;
    } cases[] = {
        {0x80000005, testsupport::kRecordedWindowColour},
        {0x80000008, {0x12, 0x34, 8}},   // window text
        {0x8000000F, {0x12, 0x34, 15}},  // button face
        {0x80000012, {0x12, 0x34, 18}},  // button text
        // An index no design may name reads as the window background, never as
        // whatever a platform keeps at that number.
        {0x80000001, testsupport::kRecordedWindowColour},
        {0x800000FF, testsupport::kRecordedWindowColour},
        {0x000000FF, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        // The value is printed in hex because all rows share one test, and a failing row does not
        // stop the ones after it.
        EXPECT_EQ(device.Resolve(forms::Colour{c.value}), c.rgb) << std::hex << c.value;
    }
}

}  // namespace
