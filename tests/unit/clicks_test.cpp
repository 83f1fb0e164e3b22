// Where a click lands on each window, and what it does: points in client pixels at
// 96 DPI, the control that takes the click, and the windows shown or hidden after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/hit_test.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramEnded;
using testsupport::ProgramRun;
using testsupport::RecordingBackend;

// One row of the tables below: a click and all it may cause. The effect is compared as a whole and
// in order, so an empty list asserts that no window was shown or hidden and the program did not
// end.
struct ClickCase {
    const char* name;
    forms::Point point;
    const char* taker;  // control name and, for a group, index; "Form" for the window
    std::vector<std::string> effect;
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure message.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds the test's name from this, so the names in one table must be unique and hold
// only letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<ClickCase>& info) {
    return info.param.name;
}

// Asks the hit test directly, with the form's current layout, so a wrong taker shows up even where
// two takers have the same effect. A control in a group gets its index appended: Label8 with index
// 2 reads "Label8(2)".
std::string TakerName(const forms::Form& form, forms::Point point) {
    const forms::Taker taker = forms::HitTest(form.Design(), form.Layout(), point);
    if (!taker.control) {
        return "Form";
    }
    // The taker holds a position in the design's control list, not the group index.
    const forms::ControlDesign& control = form.Design().controls[*taker.control];
    return control.index ? control.name + "(" + std::to_string(*control.index) + ")" : control.name;
}

// What the click did to the windows: shows, hides and the end, in order.
std::vector<std::string> Effect(const std::vector<std::string>& log) {
    std::vector<std::string> effect;
    for (const std::string& entry : log) {
        // Other entries, such as focus changes, are dropped. The first two match by prefix because
        // a window name follows, as in "show Form2"; the end stands alone.
        if (entry.starts_with("show") || entry.starts_with("hide") || entry == "end") {
            effect.push_back(entry);
        }
    }
    return effect;
}

void ClickAndCheck(ProgramRun& run, forms::Form& form, const ClickCase& c) {
    EXPECT_EQ(TakerName(form, c.point), c.taker);
    // Drops what start-up and any earlier click logged, so that only this click's effect is
    // compared.
    run.backend.ClearLog();
    // A click that ends the program can leave by this exception. Catching it here lets the
    // comparison below still run on the log.
    try {
        RecordingBackend::Click(form, c.point);
    } catch (const ProgramEnded&) {
    }
    EXPECT_EQ(Effect(run.backend.Log()), c.effect);
}

const std::vector<std::string> kNothing;
// The old window must be hidden before the new one shows; the reverse order fails the comparison.
const std::vector<std::string> kToAbout{"hide Form1", "show Form2"};
const std::vector<std::string> kToMain{"hide Form2", "show Form1"};

class MainWindowClicks : public testing::TestWithParam<ClickCase> {};

// Each row gets its own run, so no click sees windows changed by another.
TEST_P(MainWindowClicks, GoToTheirTaker) {
    ProgramRun run;
    run.program.StartUp();
    ClickAndCheck(run, run.program.Form1(), GetParam());
}

// Columns 391 and 392 pin the logo's left edge: the first belongs to Image2, the second already to
// Image1.
INSTANTIATE_TEST_SUITE_P(
    Points, MainWindowClicks,
    testing::Values(ClickCase{"Button", {440, 8}, "Command1", {"end"}},
                    ClickCase{"ButtonsLastVisibleColumn", {446, 16}, "Command1", {"end"}},
                    ClickCase{"Logo", {400, 150}, "Image1", kToAbout},
                    ClickCase{"LogoFrame", {392, 215}, "Image1", kToAbout},
                    ClickCase{"LeftOfLogo", {391, 150}, "Image2", kNothing},
                    ClickCase{"Starfield", {20, 10}, "Image2", kNothing},
                    ClickCase{"StarfieldBottomRight", {446, 219}, "Image2", kNothing},
                    ClickCase{"ThereAre", {150, 10}, "Label8(2)", kNothing},
                    ClickCase{"Count", {165, 40}, "Label7", kNothing},
                    ClickCase{"DaysLeftTo", {290, 80}, "Label6(2)", kNothing},
                    ClickCase{"Velmora", {50, 120}, "Label1(0)", kNothing},
                    ClickCase{"Ombrelith", {10, 170}, "Label1(1)", kNothing}),
    CaseName);

class AboutWindowClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(AboutWindowClicks, GoToTheirTaker) {
    ProgramRun run;
    run.program.StartUp();
    // The about window is reached as a user reaches it, by the main window's logo, so these rows
    // also depend on that click working.
    RecordingBackend::Click(run.program.Form1(), {400, 150});
    ClickAndCheck(run, run.program.Form2(), GetParam());
}

// A label with no effect still keeps the click from the window, which would have gone back to
// Form1.
INSTANTIATE_TEST_SUITE_P(
    Points, AboutWindowClicks,
    testing::Values(ClickCase{"Logo", {50, 50}, "Image1", kToMain},
                    ClickCase{"Banner", {300, 150}, "Image2", kToMain},
                    ClickCase{"WebAddress", {210, 195}, "Label1", kToMain},
                    ClickCase{"EmailAddress", {260, 220}, "Label2", kToMain},
                    ClickCase{"BareSurface", {430, 200}, "Form", kToMain},
                    ClickCase{"BareCorner", {0, 231}, "Form", kToMain},
                    ClickCase{"Title", {300, 20}, "Label3", kNothing},
                    ClickCase{"CreditLine", {300, 70}, "Label4", kNothing},
                    ClickCase{"SendYourComments", {210, 100}, "Label5", kNothing},
                    // Label4 overlaps the bottom row of Label3 and lies above it.
                    ClickCase{"CreditOverTitle", {300, 64}, "Label4", kNothing},
                    // The banner overlaps the bottom row of Label5 and lies above it.
                    ClickCase{"BannerOverComments", {300, 112}, "Image2", kToMain},
                    // The rule takes no clicks: over the credit line's box that box
                    // takes them, elsewhere the window does.
                    ClickCase{"RuleOverCredit", {300, 88}, "Label4", kNothing},
                    ClickCase{"RuleOutsideCredit", {210, 88}, "Form", kToMain},
                    ClickCase{"RuleRightOfCredit", {420, 88}, "Form", kToMain}),
    CaseName);

class NoticeClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(NoticeClicks, GoToTheirTaker) {
    // On this date the count is 0 and the notice is up after start-up.
    ProgramRun run("05-21-1999");
    run.program.StartUp();
    ClickAndCheck(run, run.program.Form3(), GetParam());
    // The log only tells of changes; this checks that the main window is really there beside the
    // notice, whether or not the click closed it.
    EXPECT_TRUE(run.program.Form1().Visible());
}

// The label's whole box takes clicks, gaps between letters included. The strips around it fall to
// the window, which here does nothing, unlike the about window's bare surface.
INSTANTIATE_TEST_SUITE_P(Points, NoticeClicks,
                         testing::Values(ClickCase{"Text", {100, 20}, "Label1", {"hide Form3"}},
                                         ClickCase{
                                             "BetweenLetters", {10, 115}, "Label1", {"hide Form3"}},
                                         ClickCase{"LeftStrip", {3, 60}, "Form", kNothing},
                                         ClickCase{"RightStrip", {205, 60}, "Form", kNothing},
                                         ClickCase{"BottomStrip", {100, 123}, "Form", kNothing}),
                         CaseName);

}  // namespace
