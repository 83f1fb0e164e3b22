#include "forms/layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fake_measurer.h"

namespace {

using forms::Alignment;
using forms::LabelSizing;
using forms::Rect;
using forms::TextLine;
using testsupport::FakeMeasurer;

// 20 pixels high: characters 10 wide, lines 25 high.
const forms::Font kFont{"Test", 20, forms::kRegular, 0};
const FakeMeasurer kMeasurer;

// The design's width and height give way to the measured text: "-224" turns 30 x 10 into 40 x 25.
// Centre alignment moves nothing, since the box is exactly as wide as its line.
TEST(LabelThatFitsItsText, KeepsLeftAndTopAndGrowsToTheRight) {
    const Rect design{100, 40, 30, 10};
    for (const std::string text : {"1", "223", "-224", "36300"}) {
        const auto layout = forms::LayOutLabel(design, kFont, text, Alignment::Centre,
                                               LabelSizing::FitText, kMeasurer);
        EXPECT_EQ(layout.rect, (Rect{100, 40, 10 * static_cast<int>(text.size()), 25})) << text;
        // An assertion, not an expectation: it ends the test before lines[0] could read from an
        // empty vector.
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0], (TextLine{text, {100, 40}}));
        EXPECT_EQ(layout.font, kFont);
    }
}

TEST(LabelThatFitsItsText, NeverWraps) {
    const auto layout = forms::LayOutLabel({0, 0, 10, 10}, kFont, "two words", Alignment::Left,
                                           LabelSizing::FitText, kMeasurer);
    EXPECT_EQ(layout.rect.width, 90);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, "two words");
}

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// its type.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapTable : public testing::TestWithParam<WrapCase> {};

// The width is an inclusive limit: "ab cd" measures 50 and stays whole at 50, but breaks at 49. In
// the greedy case "right NOW!!" would need 110 of the 100 pixels, so each word gets its own line.
TEST_P(WrapTable, BreaksAtSpacesSoEachLineFits) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(forms::WrapText(c.text, kFont, c.width, kMeasurer), c.lines);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTable,
    testing::Values(WrapCase{"FitsOnOneLine", "Go to the", 90, {"Go to the"}},
                    WrapCase{"ExactWidthFits", "ab cd", 50, {"ab cd"}},
                    WrapCase{"OnePixelShortBreaks", "ab cd", 49, {"ab", "cd"}},
                    WrapCase{"GreedyFill",
                             "Go to the theater right NOW!!",
                             100,
                             {"Go to the", "theater", "right", "NOW!!"}},
                    WrapCase{
                        "LongWordStandsAlone", "a enormousword b", 60, {"a", "enormousword", "b"}},
                    WrapCase{"RunsOfSpacesCollapse", "  a   b  ", 30, {"a b"}},
                    WrapCase{"EmptyTextIsOneEmptyLine", "", 50, {""}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(FixedSizeLabel, CentresEachLineAndCutsWhatFallsBelow) {
    // Lines are 25 high: in 60 pixels the first three start inside, the fourth not.
    const Rect bounds{10, 5, 100, 60};
    const auto layout = forms::LayOutLabel(bounds, kFont, "Go to the theater right NOW!!",
                                           Alignment::Centre, LabelSizing::Fixed, kMeasurer);
    EXPECT_EQ(layout.rect, bounds);
    const std::vector<TextLine> expected{
        {"Go to the", {10 + (100 - 90) / 2, 5}},
        {"theater", {10 + (100 - 70) / 2, 30}},
        {"right", {10 + (100 - 50) / 2, 55}},  // partly below: clipped when drawn
    };
    EXPECT_EQ(layout.lines, expected);
}

TEST(FixedSizeLabel, LeftAlignedLinesStartAtTheLeftEdge) {
    const auto layout = forms::LayOutLabel({10, 5, 60, 100}, kFont, "ab cd efgh", Alignment::Left,
                                           LabelSizing::Fixed, kMeasurer);
    const std::vector<TextLine> expected{{"ab cd", {10, 5}}, {"efgh", {10, 30}}};
    EXPECT_EQ(layout.lines, expected);
}

// The word is 80 wide in a label of 40, so the offset is negative: the line starts at 80, 20
// pixels left of the label, and runs over as far on the right.
TEST(FixedSizeLabel, CentresAWordWiderThanTheLabelOnBothSides) {
    const auto layout = forms::LayOutLabel({100, 0, 40, 30}, kFont, "enormous", Alignment::Centre,
                                           LabelSizing::Fixed, kMeasurer);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].origin.x, 100 + (40 - 80) / 2);
}

// A window of 96 x 48 pixels at 96 DPI, centred or at 96,48 from its monitor's
// corner, on monitors anywhere on the screen.
struct PlacementCase {
    const char* what;
    bool centred;
    // Left, top, width and height; left is negative for a monitor left of the primary one.
    Rect monitor;
    forms::Point expected;
};

void PrintTo(const PlacementCase& placement, std::ostream* os) {
    *os << placement.what;
}

class Placements : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placements, StandOnTheMonitorFromItsCorner) {
    const PlacementCase& placement = GetParam();
    forms::WindowDesign design;
    // In twips, 15 to a pixel at 96 DPI; the same pair serves below as the offset from the
    // monitor's corner.
    design.clientSize = {1440, 720};
    design.placement = {placement.centred, {1440, 720}};
    EXPECT_EQ(forms::InitialPosition(design, placement.monitor, 96), placement.expected);
}

// Centring adds half the spare room to the corner: -800 + (800 - 96) / 2 = -448. On the narrow
// monitor the placed window would start at -704 and end at -608, past the right edge at -650, so
// it is pulled back to -650 - 96 = -746.
INSTANTIATE_TEST_SUITE_P(
    OnMonitors, Placements,
    testing::Values(
        PlacementCase{"CentredOnThePrimary", true, {0, 0, 400, 300}, {152, 126}},
        PlacementCase{"CentredLeftOfThePrimary", true, {-800, 0, 800, 600}, {-448, 276}},
        PlacementCase{"CentredRightAndLower", true, {1024, 100, 200, 100}, {1076, 126}},
        PlacementCase{"PlacedFromTheMonitorsCorner", false, {1024, 100, 800, 600}, {1120, 148}},
        PlacementCase{"PlacedAndKeptOnANarrowMonitor", false, {-800, 0, 150, 100}, {-746, 48}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.what); });

TEST(KeptOnScreen, MovesAWindowOntoItsMonitorNoFurtherThanItMust) {
    forms::WindowDesign design;
    design.clientSize = {1440, 720};
    const Rect monitor{1024, 0, 800, 600};
    // Each axis is held separately: the right edge is 1824, so x stops at 1824 - 96 = 1728, while
    // y rises from -50 to 0.
    EXPECT_EQ(forms::KeptOnScreen(design, {2000, -50}, monitor, 96), (forms::Point{1728, 0}));
    EXPECT_EQ(forms::KeptOnScreen(design, {900, 700}, monitor, 96), (forms::Point{1024, 552}));
    EXPECT_EQ(forms::KeptOnScreen(design, {1100, 300}, monitor, 96), (forms::Point{1100, 300}));
}

}  // namespace
