// What every backend must do the same way, whatever its platform: turn the user's
// presses, releases, keys and close requests into the engine's events, show a
// window with or without taking the keyboard, paint the engine's draw list to the
// pixel, stop a failing handler at its own boundary, and measure text so that the
// windows' labels keep their text whole at every DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "assets/assets.h"
#include "forms/form.h"
#include "forms/reader_access.h"
#include "forms/units.h"
#include "tests/conformance/driver.h"
#include "ui/form3.h"

namespace {

using namespace forms;
using conformance::Heard;
using conformance::Image;
using conformance::ReaderView;
using conformance::TheDriver;

constexpr Colour kBackground{0x00203040};
constexpr Colour kBoxColour{0x000000C0};
constexpr Colour kLineColour{0x0000FF00};
constexpr Colour kFrameColour{0x00808080};

// At 96 DPI, from the top of the stacking order down (client pixels):
//   Button   (180,  0) 20 x 20, the default button
//   Line     ( 10,110) 160 wide, one pixel
//   Box      ( 20, 10) 60 x 50, opaque, no text, over the starfield's top rows
//   Clipped  ( 90, 10) 30 x 20, transparent, its one word far wider than itself
//   Logo     (120, 30) the small logo at its own size, in a one-pixel frame
//   Stars    ( 10, 50) 80 x 40, the starfield stretched
// on a 200 x 120 client area.
WindowDesign TestDesign() {
    return {
        .className = "Conformance",
        .caption = "Conformance window",
        .clientSize = {3000, 1800},
        .placement = {.centred = false, .position = {1500, 1500}},
        .background = kBackground,
        .defaultFont = {"Arial", 8.25},
        .controls =
            {
                {"Button",
                 {},
                 {2700, 0, 300, 300},
                 ButtonDesign{"X", {"Arial", 8.25, kBold}, true}},
                {"Line", {}, {150, 1650, 2400, 0}, LineDesign{kLineColour}},
                {"Box",
                 {},
                 {300, 150, 900, 750},
                 LabelDesign{.background = kBoxColour, .sizing = LabelSizing::Fixed}},
                {"Clipped",
                 {},
                 {1350, 150, 450, 300},
                 LabelDesign{.text = "WWWWWWWW",
                             .textColour = kWhite,
                             .font = FontRequest{"Arial", 12},
                             .sizing = LabelSizing::Fixed}},
                {"Logo",
                 {},
                 {1800, 450, 780, 1080},
                 PictureDesign{{assets::LogoSmall()}, PictureFit::Natural, kFrameColour, "Logo"},
                 "Does nothing"},
                {"Stars",
                 {},
                 {150, 750, 1200, 600},
                 PictureDesign{{assets::Starfield()}, PictureFit::Stretched}},
            },
    };
}

constexpr Point kBox{50, 25};
constexpr Point kStars{30, 70};
constexpr Point kBare{185, 60};
constexpr Point kOutside{205, 60};

// The backend's device, but laid out at another DPI.
using DpiDevice = forms::DeviceAtDpi;

// A window that records its clicks and close requests; the starfield's handler
// fails.
class TestForm : public Form {
public:
    TestForm(const WindowDesign& design, const Bindings& bindings) : Form(design, bindings) {}
    // Every test holds the backend to the call-back contract (forms/form_host.h).
    ~TestForm() override {
        for (const std::string& breach : ContractBreaches()) {
            ADD_FAILURE() << "the backend called the form back against the contract: " << breach;
        }
    }
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;

    std::vector<std::string> events;

protected:
    void OnCloseRequest() override { events.push_back("close"); }
};

class BackendConformance : public testing::Test {
protected:
    BackendConformance() : design_(TestDesign()) {
        for (const char* source : {"Form", "Box", "Button"}) {
            bindings_.Bind(source, Event::Click, [source](Form& form) {
                static_cast<TestForm&>(form).events.push_back(source);
            });
        }
        bindings_.Bind("Stars", Event::Click,
                       [](Form&) { throw std::runtime_error("the starfield failed"); });
    }

    // A form on the real backend, shown.
    TestForm& Shown(const Device& device) {
        form_.emplace(design_, bindings_);
        form_->Build(device);
        TheDriver().Attach(*form_);
        form_->Show();
        return *form_;
    }
    TestForm& Shown() { return Shown(TheDriver().Backend()); }

    WindowDesign design_;
    Bindings bindings_;
    std::optional<TestForm> form_;
};

// Mouse -----------------------------------------------------------------------

struct MouseStep {
    enum { Press, Release, Lose } act;
    Point point;
};

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
    std::vector<std::string> clicks;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class Mouse : public BackendConformance, public testing::WithParamInterface<MouseCase> {};

TEST_P(Mouse, PressAndReleaseOnTheSameTakerClickIt) {
    TestForm& form = Shown();
    for (const MouseStep& step : GetParam().steps) {
        switch (step.act) {
            case MouseStep::Press:
                TheDriver().Press(form, step.point);
                break;
            case MouseStep::Release:
                TheDriver().Release(form, step.point);
                break;
            case MouseStep::Lose:
                TheDriver().LoseMouse(form);
                break;
        }
    }
    EXPECT_EQ(form.events, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Backend, Mouse,
    testing::Values(
        MouseCase{"OnALabel", {{MouseStep::Press, kBox}, {MouseStep::Release, kBox}}, {"Box"}},
        MouseCase{
            "OnTheBareWindow", {{MouseStep::Press, kBare}, {MouseStep::Release, kBare}}, {"Form"}},
        MouseCase{
            "ReleasedOnAnotherTaker", {{MouseStep::Press, kBox}, {MouseStep::Release, kBare}}, {}},
        MouseCase{"ReleasedOutsideTheWindow",
                  {{MouseStep::Press, kBare}, {MouseStep::Release, kOutside}},
                  {}},
        MouseCase{"MouseTakenAwayBeforeTheRelease",
                  {{MouseStep::Press, kBox}, {MouseStep::Lose, {}}, {MouseStep::Release, kBox}},
                  {}},
        MouseCase{"NextPressAfterTheMouseWasTakenAway",
                  {{MouseStep::Press, kBox},
                   {MouseStep::Lose, {}},
                   {MouseStep::Press, kBox},
                   {MouseStep::Release, kBox}},
                  {"Box"}}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// Keys ------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Key key;
    int repeats;
    std::vector<std::string> clicks;
    bool keypad = false;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class Keys : public BackendConformance, public testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, EnterAndSpaceClickTheDefaultButtonOnceHowEverLongTheyAreHeld) {
    TestForm& form = Shown();
    ASSERT_TRUE(TheDriver().IsActive(form));  // keys are the active window's
    TheDriver().Key(form, GetParam().key, GetParam().repeats, GetParam().keypad);
    EXPECT_EQ(form.events, GetParam().clicks);
}

TEST_F(BackendConformance, AKeySentToAWindowThatIsNotActiveDoesNothing) {
    TestForm& form = Shown();
    TestForm other(design_, bindings_);
    other.Build(TheDriver().Backend());
    TheDriver().Attach(other);
    other.Show();
    ASSERT_TRUE(TheDriver().IsActive(other));
    for (const Key key : {Key::Enter, Key::Space}) {
        TheDriver().Key(form, key, 0);
    }
    EXPECT_TRUE(form.events.empty());
    other.Hide();
}

const std::vector<std::string> kButton{"Button"};

INSTANTIATE_TEST_SUITE_P(Backend, Keys,
                         testing::Values(KeyCase{"Enter", Key::Enter, 0, kButton},
                                         KeyCase{"EnterHeld", Key::Enter, 3, kButton},
                                         KeyCase{"KeypadEnter", Key::Enter, 0, kButton, true},
                                         KeyCase{"Space", Key::Space, 0, kButton},
                                         KeyCase{"SpaceHeld", Key::Space, 3, kButton},
                                         KeyCase{"Escape", Key::Escape, 0, {}},
                                         KeyCase{"Other", Key::Other, 2, {}}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

// The window ------------------------------------------------------------------

TEST_F(BackendConformance, TheNativeButtonClicksTheButtonControl) {
    TestForm& form = Shown();
    TheDriver().ClickButton(form);
    EXPECT_EQ(form.events, kButton);
}

TEST_F(BackendConformance, ACloseRequestGoesToTheWindowClassAndTheWindowStays) {
    TestForm& form = Shown();
    TheDriver().RequestClose(form);
    EXPECT_EQ(form.events, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(TheDriver().IsVisible(form));
    form.Hide();
    EXPECT_FALSE(TheDriver().IsVisible(form));
}

TEST_F(BackendConformance, AWindowShownWithoutActivationLeavesTheKeyboardWhereItIs) {
    if (!TheDriver().CanShowWithoutActivating()) {
        GTEST_SKIP() << "this platform activates every window it shows";
    }
    TestForm& main = Shown();
    ASSERT_TRUE(TheDriver().IsActive(main));

    WindowDesign noticeDesign = TestDesign();
    noticeDesign.className = "Notice";
    noticeDesign.activateOnShow = false;
    TestForm notice(noticeDesign, bindings_);
    notice.Build(TheDriver().Backend());
    TheDriver().Attach(notice);
    notice.Show();
    EXPECT_TRUE(TheDriver().IsVisible(notice));
    EXPECT_FALSE(TheDriver().IsActive(notice));
    EXPECT_TRUE(TheDriver().IsActive(main));

    // Enter still reaches the window the user was in.
    TheDriver().Key(main, Key::Enter, 0);
    EXPECT_EQ(main.events, kButton);
    EXPECT_TRUE(notice.events.empty());
}

TEST_F(BackendConformance, AHandlerThatThrowsEndsTheLoopAndRunThrowsItAgain) {
    TestForm& form = Shown();
    TheDriver().Press(form, kStars);
    TheDriver().Release(form, kStars);  // the handler throws inside the platform's callback
    try {
        TheDriver().Run();
        ADD_FAILURE() << "the loop ran on after a handler failed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the starfield failed");
    }
    // The failure is reported once: the next loop is a new one.
    form.Hide();
}

// Painting --------------------------------------------------------------------

// What the draw list says each pixel must be: the fills' colours, exactly; no
// colour where a picture or a line of text may draw.
std::vector<std::optional<Rgb>> Expected(const DrawList& list, Size client) {
    std::vector<std::optional<Rgb>> pixels(static_cast<std::size_t>(client.width * client.height));
    const auto cover = [&](const Rect& rect, std::optional<Rgb> colour) {
        const Rect r = Intersect(Intersect(rect, list.clip), {0, 0, client.width, client.height});
        for (int y = r.top; y < r.Bottom(); ++y) {
            for (int x = r.left; x < r.Right(); ++x) {
                pixels[static_cast<std::size_t>(y * client.width + x)] = colour;
            }
        }
    };
    for (const DrawStep& step : list.steps) {
        if (const auto* fill = std::get_if<FillStep>(&step)) {
            cover(fill->rect, fill->colour);
        } else if (const auto* picture = std::get_if<PictureStep>(&step)) {
            cover(picture->rect, std::nullopt);
        } else if (const auto* text = std::get_if<TextStep>(&step)) {
            cover(text->clip, std::nullopt);
        }
    }
    return pixels;
}

std::string Describe(Rgb c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

class Painting : public BackendConformance, public testing::WithParamInterface<int> {};

// The window as the backend paints it against the form's draw list: the client
// size, then every pixel the draw list decides.
void ExpectPaintedAsDrawn(Form& form) {
    const Image image = TheDriver().Render(form);
    const Size client = form.Layout().clientSize;
    ASSERT_EQ(image.width, client.width);
    ASSERT_EQ(image.height, client.height);

    const std::vector<std::optional<Rgb>> expected = Expected(form.Paint(), client);
    int wrong = 0;
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            const std::optional<Rgb>& want =
                expected[static_cast<std::size_t>(y * client.width + x)];
            if (want && image.At(x, y) != *want && ++wrong <= 5) {
                ADD_FAILURE() << "at " << x << "," << y << ": " << Describe(image.At(x, y))
                              << " instead of " << Describe(*want);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(Painting, EveryPixelIsWhatTheDrawListSays) {
    const DpiDevice device(TheDriver().Backend(), GetParam());
    ExpectPaintedAsDrawn(Shown(device));
}

TEST_P(Painting, PicturesAndTextDrawInsideTheirRectangles) {
    const DpiDevice device(TheDriver().Backend(), GetParam());
    TestForm& form = Shown(device);
    const Image image = TheDriver().Render(form);
    const Rgb background = ToRgb(kBackground);
    const auto changed = [&](const Rect& r) {
        int count = 0;
        for (int y = r.top; y < r.Bottom(); ++y) {
            for (int x = r.left; x < r.Right(); ++x) {
                count += image.At(x, y) != background;
            }
        }
        return count;
    };
    const auto rectOf = [&](std::string_view name) {
        return form.Layout().controls[form.ControlIndex(name)];
    };
    // Most of the stretched starfield and the logo differ from the background...
    const Rect stars = rectOf("Stars").pictureRect;
    EXPECT_GT(changed(stars), stars.width * stars.height / 2);
    const Rect logo = rectOf("Logo").pictureRect;
    EXPECT_GT(changed(logo), logo.width * logo.height / 2);
    // ...and the clipped word marks its label, which the first test shows it
    // never leaves.
    EXPECT_GT(changed(rectOf("Clipped").rect), 10);
    // The frame is one design pixel wide at every DPI, the line one device pixel.
    EXPECT_EQ(rectOf("Logo").frameWidth, TwipsToPixels(15, GetParam()));
    EXPECT_EQ(rectOf("Line").rect.height, 1);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Painting, testing::Values(96, 144),
                         [](const testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

// Screen readers ------------------------------------------------------------------

std::string RoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return "window";
        case AccessibleRole::Alert:
            return "alert";
        case AccessibleRole::StaticText:
            return "static text";
        case AccessibleRole::Graphic:
            return "graphic";
        case AccessibleRole::PushButton:
            return "push button";
    }
    return "?";
}

ReaderView ViewOf(const AccessibleElement& element) {
    return {RoleName(element.role),      element.name,  element.description, element.rect,
            std::string(element.action), element.states};
}

}  // namespace

namespace forms {
void PrintTo(const Point& p, std::ostream* os) {
    *os << p.x << "," << p.y;
}
void PrintTo(const ReaderTarget& t, std::ostream* os) {
    if (t.child) {
        *os << "child " << *t.child;
    } else {
        *os << "the window";
    }
}
}  // namespace forms

namespace conformance {
void PrintTo(const ReaderView& v, std::ostream* os) {
    *os << v.role << " \"" << v.name << "\" (" << v.description << ") at " << v.rect.left << ","
        << v.rect.top << " " << v.rect.width << "x" << v.rect.height << " action \"" << v.action
        << "\"" << (v.states.invisible ? " invisible" : "")
        << (v.states.focusable ? " focusable" : "") << (v.states.focused ? " focused" : "")
        << (v.states.readOnly ? " read-only" : "");
}
void PrintTo(const Heard& h, std::ostream* os) {
    *os << h.event << " \"" << h.name << "\"";
}
}  // namespace conformance

namespace {

// What a reader must find of the window: the window, then each element, as the
// engine describes them.
std::vector<ReaderView> ExpectedReaderViews(Form& form) {
    const AccessibleWindow model = DescribeForReaders(form);
    std::vector<ReaderView> expected{ViewOf(model.window)};
    for (const AccessibleElement& child : model.children) {
        expected.push_back(ViewOf(child));
    }
    return expected;
}

TEST_F(BackendConformance, ReadersFindWhatTheEngineDescribes) {
    TestForm& form = Shown();
    EXPECT_EQ(TheDriver().Read(form), ExpectedReaderViews(form));
}

// The window's monitor changes its DPI, as the platform tells the window: it is
// laid out again exactly as a window built at that DPI, painted to the pixel, with
// its push button and what readers find where the engine puts them.
TEST_F(BackendConformance, ADpiChangeLaysTheWindowOutAgainToThePixel) {
    TestForm& form = Shown();
    for (const int dpi : {144, 192, 96}) {
        SCOPED_TRACE(dpi);
        if (!TheDriver().ChangeDpi(form, dpi)) {
            GTEST_SKIP() << "no screen at this DPI to move the window to";
        }
        const DpiDevice device(TheDriver().Backend(), dpi);
        TestForm fresh(design_, bindings_);
        fresh.Build(device);
        EXPECT_EQ(form.Layout(), fresh.Layout());
        ExpectPaintedAsDrawn(form);
        EXPECT_EQ(TheDriver().PushButtonRect(form), form.PushButton()->rect);
        EXPECT_EQ(TheDriver().Read(form), ExpectedReaderViews(form));
    }
}

// Moved by the system, say onto another monitor, a centred window keeps the centre
// it has there through a DPI change, rather than jumping back to where it was shown.
TEST_F(BackendConformance, AWindowMovedByTheSystemKeepsItsNewCentreThroughADpiChange) {
    design_.placement.centred = true;
    TestForm& form = Shown();
    const Point moved{form.Position().x + 70, form.Position().y + 40};
    TheDriver().Move(form, moved);
    EXPECT_EQ(form.Position(), moved);
    const Size before = form.Layout().clientSize;
    if (!TheDriver().ChangeDpi(form, 144)) {
        GTEST_SKIP() << "no screen at this DPI to move the window to";
    }
    const Size after = form.Layout().clientSize;
    EXPECT_EQ(form.Position(), (Point{moved.x + before.width / 2 - after.width / 2,
                                      moved.y + before.height / 2 - after.height / 2}));
}

// The host tells the monitor the window stands on: made on the primary screen, the
// screen the backend reports, its corner at 0,0; on another monitor, one that
// holds the window's corner, and the form is laid out for that one.
TEST_F(BackendConformance, AWindowTellsTheAreaOfTheMonitorItStandsOn) {
    TestForm& form = Shown();
    const Size screen = TheDriver().Backend().ScreenSize();
    EXPECT_EQ(form.Host()->MonitorArea(), (Rect{0, 0, screen.width, screen.height}));
    EXPECT_EQ(form.MonitorArea(), form.Host()->MonitorArea());
    if (!TheDriver().ChangeDpi(form, 144)) {
        GTEST_SKIP() << "no screen at this DPI to move the window to";
    }
    const Rect area = form.Host()->MonitorArea();
    EXPECT_TRUE(area.Contains(form.Position()))
        << area.left << "," << area.top << " " << area.width << "x" << area.height;
    EXPECT_EQ(form.MonitorArea(), area);
}

// Minimised, a window stands nowhere a user sees (Windows parks it far off the
// screen): the engine keeps the place it had, for the next layout to keep.
TEST_F(BackendConformance, AMinimisedWindowKeepsItsPlace) {
    design_.placement.centred = true;
    TestForm& form = Shown();
    const Point shown = form.Position();
    EXPECT_EQ(TheDriver().Minimise(form), shown);
    TheDriver().Restore(form);
    EXPECT_EQ(form.Position(), shown);
}

TEST_F(BackendConformance, AReadersActionClicksThroughTheSameDispatchAsTheMouse) {
    TestForm& form = Shown();
    const AccessibleWindow model = DescribeForReaders(form);
    for (const char* control : {"Box", "Button"}) {
        const auto child = std::find_if(model.children.begin(), model.children.end(),
                                        [&](const AccessibleElement& element) {
                                            return element.control == form.ControlIndex(control);
                                        });
        ASSERT_NE(child, model.children.end()) << control;
        TheDriver().DoReaderAction(form, static_cast<int>(child - model.children.begin()));
    }
    EXPECT_EQ(form.events, (std::vector<std::string>{"Box", "Button"}));
}

// Where a reader points: what a click there would reach, through the stacking
// order, or the window where nothing a reader sees would take the click.
struct HitCase {
    const char* name;
    Point point;
    const char* control;  // null: the window itself
    bool outside = false;
};

TEST_F(BackendConformance, AReaderFindsAtEachPointWhatAClickThereWouldReach) {
    TestForm& form = Shown();
    const AccessibleWindow model = DescribeForReaders(form);
    const HitCase cases[] = {
        {"the box", kBox, "Box"},
        {"where the box lies over the starfield", {30, 55}, "Box"},
        {"the starfield", kStars, "Stars"},
        {"the button", {185, 5}, "Button"},
        {"the logo", {130, 40}, "Logo"},
        {"the clipped label", {95, 15}, "Clipped"},
        {"the line, which takes no click", {50, 110}, nullptr},
        {"the bare window", kBare, nullptr},
        {"outside the window", kOutside, nullptr, true},
    };
    for (const HitCase& c : cases) {
        std::optional<ReaderTarget> expected;
        if (!c.outside) {
            expected = c.control ? ReaderTarget{model.IndexOf(form.ControlIndex(c.control))}
                                 : kReaderWindow;
        }
        EXPECT_EQ(ReaderChildAt(form, model, c.point), expected) << c.name;
        EXPECT_EQ(TheDriver().ReaderChildAt(form, c.point), expected) << c.name;
    }
}

// The keyboard focus of an active window is on its push button, or on the window
// itself when it has none.
class ReaderFocus : public BackendConformance, public testing::WithParamInterface<bool> {};

TEST_P(ReaderFocus, IsWhereTheKeyboardIs) {
    const bool withButton = GetParam();
    if (!withButton) {
        design_.controls.erase(design_.controls.begin());
    }
    TestForm& form = Shown();
    ASSERT_TRUE(TheDriver().IsActive(form));
    const AccessibleWindow model = DescribeForReaders(form);
    const ReaderTarget expected =
        withButton ? ReaderTarget{model.IndexOf(form.ControlIndex("Button"))} : kReaderWindow;
    EXPECT_EQ(model.Focus(), expected);
    EXPECT_EQ(TheDriver().ReaderFocus(form), expected);
    EXPECT_EQ(TheDriver().Read(form)[0].states.focused, !withButton);
}

INSTANTIATE_TEST_SUITE_P(Backend, ReaderFocus, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OnThePushButton" : "OnAWindowWithout";
                         });

TEST_F(BackendConformance, APressIsCancelledWhenAnotherWindowBecomesActive) {
    TestForm& form = Shown();
    TheDriver().Press(form, kBox);
    TestForm other(design_, bindings_);
    other.Build(TheDriver().Backend());
    TheDriver().Attach(other);
    other.Show();
    ASSERT_TRUE(TheDriver().IsActive(other));
    TheDriver().Release(form, kBox);
    EXPECT_TRUE(form.events.empty());
    other.Hide();
}

TEST_F(BackendConformance, AFailureInsideAReadersCallIsAnsweredAsOneAndEndsTheLoop) {
    TestForm& form = Shown();
    EXPECT_TRUE(TheDriver().ReaderCallFails(form));
    EXPECT_THROW(TheDriver().Run(), std::bad_alloc);
    // The next question is answered as before.
    EXPECT_EQ(TheDriver().Read(form)[0].name, "Conformance window");
}

// The program's own windows, as a reader on this platform finds them.
std::vector<std::string> ChildNames(const std::vector<ReaderView>& views) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < views.size(); ++i) {
        names.push_back(views[i].name);
    }
    return names;
}

int ChildNamed(const std::vector<ReaderView>& views, const std::string& name) {
    for (std::size_t i = 1; i < views.size(); ++i) {
        if (views[i].name == name) {
            return static_cast<int>(i - 1);
        }
    }
    ADD_FAILURE() << "no child named " << name;
    return 0;
}

TEST(ProgramForReaders, TheMainWindowReadsTheCountAndItsLogoOpensTheAboutWindow) {
    app::Program program(TheDriver().Backend(), [] { return std::string("10-10-1998"); });
    program.StartUp();
    const std::vector<ReaderView> main = TheDriver().Read(program.Form1());
    EXPECT_EQ(main[0].name, "Velmora: The Ombrelith Countdown");
    EXPECT_EQ(main[0].description,
              "There are 223 days left to the premiere of VELMORA: The Ombrelith");
    EXPECT_EQ(ChildNames(main),
              (std::vector<std::string>{"X", "There are", "223", "days left to the premiere of",
                                        "VELMORA:", "About the countdown", "The Ombrelith"}));

    TheDriver().DoReaderAction(program.Form1(), ChildNamed(main, "About the countdown"));
    ASSERT_TRUE(program.HasForm2());
    EXPECT_TRUE(TheDriver().IsVisible(program.Form2()));
    EXPECT_FALSE(TheDriver().IsVisible(program.Form1()));

    const std::vector<ReaderView> about = TheDriver().Read(program.Form2());
    EXPECT_EQ(about[0].name, "Zentharo");
    EXPECT_EQ(ChildNames(about),
              (std::vector<std::string>{"The Ombrelith Countdown", "Tomas Wren's logo",
                                        "by Tomas Wren", "Send your comments to:", "Film banner",
                                        "www.wren.example/countdown", "tomas@wren.example"}));
    TheDriver().DoReaderAction(program.Form2(), ChildNamed(about, "Tomas Wren's logo"));
    EXPECT_TRUE(TheDriver().IsVisible(program.Form1()));
    EXPECT_FALSE(TheDriver().IsVisible(program.Form2()));
}

// A reader hears where the keyboard went once per window that became active: not
// again as the platform reports the focus arriving where the form put it.
TEST(ProgramForReaders, AWindowThatBecomesActiveIsHeardTakingTheFocusOnce) {
    if (!TheDriver().CanListen()) {
        GTEST_SKIP() << "no reader can listen on this platform";
    }
    app::Program program(TheDriver().Backend(), [] { return std::string("10-10-1998"); });
    program.StartUp();
    const std::vector<ReaderView> main = TheDriver().Read(program.Form1());
    const int logo = ChildNamed(main, "About the countdown");
    TheDriver().DoReaderAction(program.Form1(), logo);
    const std::vector<ReaderView> about = TheDriver().Read(program.Form2());
    const int aboutLogo = ChildNamed(about, "Tomas Wren's logo");
    const auto focusHeard = [](const std::vector<Heard>& heard) {
        std::vector<Heard> focus;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(focus),
                     [](const Heard& one) { return one.event == "focus"; });
        return focus;
    };
    // Both windows have been read: from now on a reader hears of each.
    EXPECT_EQ(focusHeard(TheDriver().Listen(
                  [&] { TheDriver().DoReaderAction(program.Form2(), aboutLogo); })),
              (std::vector<Heard>{{"focus", "X"}}))
        << "the main window's push button";
    EXPECT_EQ(
        focusHeard(TheDriver().Listen([&] { TheDriver().DoReaderAction(program.Form1(), logo); })),
        (std::vector<Heard>{{"focus", "Zentharo"}}))
        << "the about window, which holds the focus itself";
}

TEST(ProgramForReaders, TheNoticeReadsWholeOnThePremiereDayAndItsActionHidesIt) {
    app::Program program(TheDriver().Backend(), [] { return std::string("05-21-1999"); });
    program.StartUp();
    ASSERT_TRUE(program.HasForm3());
    const std::vector<ReaderView> notice = TheDriver().Read(program.Form3());
    EXPECT_EQ(ChildNames(notice), (std::vector<std::string>{"Go to the theater right NOW!!"}));
    EXPECT_EQ(notice[1].action, "Click");
    TheDriver().DoReaderAction(program.Form3(), 0);
    EXPECT_FALSE(TheDriver().IsVisible(program.Form3()));
    EXPECT_TRUE(TheDriver().IsVisible(program.Form1()));
}

TEST(ProgramForReaders, TheNoticeIsAnAlertNamedByWhatItSaysAndAnnouncedAsItAppears) {
    app::Program program(TheDriver().Backend(), [] { return std::string("05-21-1999"); });
    if (TheDriver().CanListen()) {
        const std::vector<Heard> heard = TheDriver().Listen([&] { program.StartUp(); });
        const Heard alert{"alert", "Go to the theater right NOW!!"};
        EXPECT_NE(std::find(heard.begin(), heard.end(), alert), heard.end())
            << testing::PrintToString(heard);
    } else {
        program.StartUp();
    }
    const std::vector<ReaderView> notice = TheDriver().Read(program.Form3());
    EXPECT_EQ(notice[0].role, "alert");
    EXPECT_EQ(notice[0].name, "Go to the theater right NOW!!");
    EXPECT_EQ(notice[0].description, "") << "nothing repeats the name";
    EXPECT_TRUE(TheDriver().IsActive(program.Form1()) || !TheDriver().CanShowWithoutActivating())
        << "the main window keeps the keyboard";
}

TEST(ProgramForReaders, ANewCountIsHeardAsTheCountsNameAndTheWindowsNewSentence) {
    if (!TheDriver().CanListen()) {
        GTEST_SKIP() << "no reader can listen on this platform";
    }
    app::Program program(TheDriver().Backend(), [] { return std::string("10-10-1998"); });
    program.StartUp();
    TheDriver().Read(program.Form1());  // a reader has the window
    const std::vector<Heard> heard =
        TheDriver().Listen([&] { program.Form1().SetText(ui::Form1::kCount, "-7"); });
    EXPECT_EQ(
        heard,
        (std::vector<Heard>{
            {"name", "-7"},
            {"description", "There are -7 days left to the premiere of VELMORA: The Ombrelith"}}));
}

// Laying out with the platform's own text measuring ----------------------------

class NoticeText : public testing::TestWithParam<int> {};

// The notice's label is just wide enough for "right NOW!!" at 96 DPI; at no DPI
// may its text wrap into a line that falls below the label.
TEST_P(NoticeText, IsWholeAtEveryDpi) {
    const DpiDevice device(TheDriver().Backend(), GetParam());
    const Bindings none;
    Form notice(ui::Form3::ClassDesign(), none);
    notice.Build(device);
    const ControlLayout& label = notice.Layout().controls[notice.ControlIndex(ui::Form3::kNotice)];
    std::string shown;
    for (const TextLine& line : label.lines) {
        EXPECT_LT(line.origin.y, label.rect.Bottom()) << line.text;
        EXPECT_LE(device.MeasureText(label.font, line.text).width, label.rect.width) << line.text;
        shown += (shown.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(shown, "Go to the theater right NOW!!");
}

INSTANTIATE_TEST_SUITE_P(Dpi, NoticeText, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

}  // namespace
