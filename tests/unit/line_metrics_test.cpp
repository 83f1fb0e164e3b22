#include "forms/line_metrics.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using forms::LineMetrics;
using forms::WindowsFontNumbers;

// Liberation Sans, Arial's stand-in: usWinAscent 1854, usWinDescent 434, 2048 to
// the em; the lines are GDI's tmAscent and tmHeight for it under Wine. At 37 px
// the ascent is 33.495 px and the descent 7.841: rounded each on its own, a line
// of 41, where rounding what was rounded to 1/64 first makes it 42.
TEST(LineAsWindowsSetsIt, IsTheLineGdiMakes) {
    constexpr WindowsFontNumbers kArialsStandIn{1854, 434, 2048};
    constexpr struct {
        double pixelSize;
        LineMetrics line;
    } kCases[] = {{11, {10, 12}}, {37, {33, 41}}, {46, {42, 52}},
                  {55, {50, 62}}, {56, {51, 63}}, {74, {67, 83}}};
    for (const auto& size : kCases) {
        EXPECT_EQ(forms::LineAsWindowsSetsIt(kArialsStandIn, size.pixelSize), size.line)
            << size.pixelSize << " px";
    }
}

TEST(LineAsWindowsSetsIt, MakesNoLineFromNumbersThatGiveNone) {
    EXPECT_EQ(forms::LineAsWindowsSetsIt({1854, 434, 0}, 37), std::nullopt);
    EXPECT_EQ(forms::LineAsWindowsSetsIt({0, 0, 2048}, 37), std::nullopt);
    EXPECT_EQ(forms::LineAsWindowsSetsIt({1854, 434, 2048}, 0), std::nullopt);
}

}  // namespace
