// Every window whole on a screen too small for it at the screen's DPI: laid out at
// the largest DPI at which it fits, kept on the screen, its texts whole, and what
// takes clicks within it.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramRun;
using testsupport::RecordingBackend;

struct SmallScreen {
    const char* name;
    forms::Size size;
    int dpi;
};

void PrintTo(const SmallScreen& screen, std::ostream* os) {
    *os << screen.name;
}

bool Inside(const forms::Rect& inner, const forms::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

forms::Rect WindowRect(const forms::Form& form) {
    return {form.Position().x, form.Position().y, form.Layout().clientSize.width,
            form.Layout().clientSize.height};
}

// The words of a label on lines wholly inside the window, by the engine's own
// measurement.
std::vector<std::string> ShownWords(const forms::Form& form, std::size_t label,
                                    const forms::TextMeasurer& measurer) {
    const forms::WindowLayout& layout = form.Layout();
    const forms::Rect client{0, 0, layout.clientSize.width, layout.clientSize.height};
    const forms::ControlLayout& control = layout.controls[label];
    std::string shown;
    for (const forms::TextLine& line : control.lines) {
        const forms::Size extent = measurer.MeasureText(control.font, line.text);
        if (Inside({line.origin.x, line.origin.y, extent.width, extent.height}, client)) {
            shown += line.text + " ";
        }
    }
    return Words(shown);
}

// The window wholly on the screen; every label showing the words it shows on a
// screen with room for the window (the test's measurer cuts some at any size);
// the push button and every control that takes a click within reach.
void ExpectWhole(const forms::Form& form, const forms::Form& roomy,
                 const forms::TextMeasurer& measurer, forms::Size screen) {
    const std::string& name = form.Design().className;
    const forms::WindowLayout& layout = form.Layout();
    EXPECT_TRUE(Inside(WindowRect(form), {0, 0, screen.width, screen.height}))
        << name << " at " << form.Position().x << "," << form.Position().y;
    const forms::Rect client{0, 0, layout.clientSize.width, layout.clientSize.height};
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const forms::ControlDesign& design = form.Design().controls[i];
        const forms::ControlLayout& control = layout.controls[i];
        if (std::holds_alternative<forms::LabelDesign>(design.kind)) {
            EXPECT_EQ(ShownWords(form, i, measurer), ShownWords(roomy, i, measurer))
                << name << "." << design.name;
        }
        // The "X" reaches a little past the window's edge by design: its middle,
        // where a click lands, is what must be inside.
        if (std::holds_alternative<forms::ButtonDesign>(design.kind) || form.HandlesClick(i)) {
            EXPECT_TRUE(client.Contains({control.rect.left + control.rect.width / 2,
                                         control.rect.top + control.rect.height / 2}))
                << name << "." << design.name;
        }
    }
}

// Laid out at the screen's DPI, or else at the largest lower one at which it fits.
void ExpectLargestFittingDpi(const forms::Form& form, const SmallScreen& screen) {
    const int dpi = form.Layout().dpi;
    EXPECT_EQ(form.ScreenDpi(), screen.dpi);
    EXPECT_LE(dpi, screen.dpi);
    if (dpi < screen.dpi) {
        const forms::Size larger = forms::ClientSize(form.Design(), dpi + 1);
        EXPECT_TRUE(larger.width > screen.size.width || larger.height > screen.size.height)
            << form.Design().className << " would fit at " << dpi + 1 << " DPI";
    }
}

void ClickTheLogo(ui::Form1& main) {
    const forms::Rect logo = main.Layout().controls[main.ControlIndex(ui::Form1::kLogo)].rect;
    RecordingBackend::Click(main, {logo.left + logo.width / 2, logo.top + logo.height / 2});
}

class OnASmallScreen : public testing::TestWithParam<SmallScreen> {};

TEST_P(OnASmallScreen, EveryWindowStandsWholeOnItAndTheLogoAndTheXWork) {
    const SmallScreen& screen = GetParam();
    ProgramRun run("05-21-1999", screen.dpi, screen.size);  // the notice shows too
    run.program.StartUp();
    ProgramRun roomy("05-21-1999", screen.dpi, {8000, 6000});
    roomy.program.StartUp();
    ui::Form1& main = run.program.Form1();
    ExpectWhole(main, roomy.program.Form1(), run.backend, screen.size);
    ExpectLargestFittingDpi(main, screen);
    ASSERT_TRUE(run.program.Form3().Visible());
    ExpectWhole(run.program.Form3(), roomy.program.Form3(), run.backend, screen.size);
    ExpectLargestFittingDpi(run.program.Form3(), screen);
    // A click on the logo where it stands now opens the about window.
    ClickTheLogo(main);
    ASSERT_TRUE(run.program.Form2().Visible());
    ClickTheLogo(roomy.program.Form1());
    ASSERT_TRUE(roomy.program.Form2().Visible());
    ExpectWhole(run.program.Form2(), roomy.program.Form2(), run.backend, screen.size);
    ExpectLargestFittingDpi(run.program.Form2(), screen);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OnASmallScreen,
    testing::Values(SmallScreen{"Vga320x240At96", {320, 240}, 96},
                    SmallScreen{"Svga400x300At96", {400, 300}, 96},
                    SmallScreen{"Tiny204x153At96", {204, 153}, 96},
                    SmallScreen{"Svga800x600At192", {800, 600}, 192},
                    SmallScreen{"Xga1024x768At480", {1024, 768}, 480},
                    SmallScreen{"MainWindowJustFits671x330At144", {671, 330}, 144}),
    [](const testing::TestParamInfo<SmallScreen>& info) { return std::string(info.param.name); });

// Windows that fit keep their DPI and their places: the main window centred, the
// notice at its own place, however little room is left around them.
TEST(OnAScreenJustLargeEnough, WindowsKeepTheirDpiAndPlaces) {
    ProgramRun run("05-21-1999", 144, {671, 330});
    run.program.StartUp();
    EXPECT_EQ(run.program.Form1().Layout().dpi, 144);
    EXPECT_EQ(run.program.Form1().Position(), (forms::Point{0, 0}));
    ProgramRun roomy("05-21-1999", 96, {800, 600});
    roomy.program.StartUp();
    EXPECT_EQ(roomy.program.Form3().Layout().dpi, 96);
    EXPECT_EQ(roomy.program.Form3().Position(), (forms::Point{300, 70}));
}

// A notice that fits the screen but not at its place moves onto the screen rather
// than shrink: at 192 DPI on 800 x 600 it keeps its size.
TEST(OnASmallScreen, TheNoticeMovesOntoTheScreenRatherThanShrink) {
    ProgramRun run("05-21-1999", 192, {800, 600});
    run.program.StartUp();
    const ui::Form3& notice = run.program.Form3();
    EXPECT_EQ(notice.Layout().dpi, 192);
    EXPECT_EQ(notice.Position(), (forms::Point{800 - notice.Layout().clientSize.width, 140}));
}

// Where even the smallest layout is larger than the screen, the "X" and the count
// stay on it.
TEST(OnAScreenTooSmallForAnyLayout, TheXAndTheCountStayOnIt) {
    ProgramRun run("10-10-1998", 96, {100, 60});
    run.program.StartUp();
    const ui::Form1& main = run.program.Form1();
    EXPECT_EQ(main.Layout().dpi, forms::kSmallestFittingDpi);
    const forms::Rect screen{0, 0, 100, 60};
    for (const std::string_view name : {ui::Form1::kEndButton, ui::Form1::kCount}) {
        forms::Rect onScreen = main.Layout().controls[main.ControlIndex(name)].rect;
        onScreen.left += main.Position().x;
        onScreen.top += main.Position().y;
        EXPECT_TRUE(Inside(onScreen, screen)) << name << " at " << onScreen.left;
    }
}

// After a DPI change to one at which the window no longer fits, it is laid out at
// the largest that does, and stays whole on the screen.
TEST(DpiChangeOnASmallScreen, LaysTheWindowOutToFitAndKeepsItOnTheScreen) {
    ProgramRun run("10-10-1998", 96, {800, 600});
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    main.DpiChanged(192);
    EXPECT_EQ(main.ScreenDpi(), 192);
    ProgramRun roomy("10-10-1998", 192, {8000, 6000});
    roomy.program.StartUp();
    ExpectWhole(main, roomy.program.Form1(), run.backend, {800, 600});
    ExpectLargestFittingDpi(main, {"", {800, 600}, 192});
    const forms::WindowLayout laidOut = main.Layout();
    main.DpiChanged(192);
    EXPECT_EQ(main.Layout(), laidOut);
}

}  // namespace
