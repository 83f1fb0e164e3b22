// How a window turns presses, releases and keys into events, on a small design of
// its own: overlapping labels, a line and a push button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/form_host.h"
#include "forms/host_contract.h"
#include "forms/keys.h"
#include "tests/support/recording_backend.h"

namespace {

using namespace forms;

// At 96 DPI a pixel is 15 twips. From the top of the stacking order down:
//   Button   (100,  0) 20 x 20, default
//   Upper    ( 10, 10) 40 x 20, transparent, no handler
//   Line     (  0, 50) across the window; no events
//   Lower    ( 30, 20) 40 x 40, opaque, handled
WindowDesign TestDesign(bool defaultButton) {
    // Rectangles are left, top, width and height in twips: 450, 300, 600, 600 becomes 30,20 and 40
    // x 40 pixels. Upper covers x 10 to 49 and y 10 to 29, Lower x 30 to 69 and y 20 to 59, so
    // they share x 30 to 49 and y 20 to 29. The tests' points depend on these numbers, and one
    // test removes the first control expecting it to be the button.
    return {
        .className = "Test",
        .caption = "Test",
        .clientSize = {150 * 15, 100 * 15},
        .background = kBlack,
        .defaultFont = {"Sans", 8.25},
        .controls =
            {
                {"Button",
                 {},
                 {1500, 0, 300, 300},
                 ButtonDesign{"X", {"Sans", 8.25}, defaultButton}},
                {"Upper",
                 {},
                 {150, 150, 600, 300},
                 LabelDesign{.text = "u", .sizing = LabelSizing::Fixed}},
                {"Line", {}, {0, 750, 2250, 0}, LineDesign{kWhite}},
                {"Lower",
                 {},
                 {450, 300, 600, 600},
                 LabelDesign{.text = "l", .background = kBlack, .sizing = LabelSizing::Fixed}},
            },
    };
}

// Counts close requests instead of acting on them, so a test can tell that the request arrived and
// that the form did nothing else by itself.
class TestForm : public Form {
public:
    TestForm(const WindowDesign& design, const Bindings& bindings) : Form(design, bindings) {}

    int closeRequests = 0;

protected:
    void OnCloseRequest() override { ++closeRequests; }
};

class FormInput : public testing::Test {
protected:
    explicit FormInput(bool defaultButton = true) : design_(TestDesign(defaultButton)) {
        for (const char* source : {"Form", "Button", "Lower"}) {
            bindings_.Bind(source, Event::Click,
                           [this, source](Form&) { clicks_.push_back(source); });
        }
        form_.Build(backend_);
        form_.Show();
        form_.ActivationChanged(true);  // the window the user types into
    }

    // The order of these members matters: form_ is constructed from design_ and bindings_, so both
    // must come before it, and it is destroyed before them and before the backend it was built
    // with.
    testsupport::RecordingBackend backend_;
    WindowDesign design_;
    Bindings bindings_;
    TestForm form_{design_, bindings_};
    std::vector<std::string> clicks_;
};

// Three pairs: Lower to Lower clicks Lower, Lower to the window clicks neither of them, and the
// window to the window clicks the form even though the two points differ.
TEST_F(FormInput, ThePressAndTheReleaseMustLandOnTheSameTaker) {
    form_.MouseDown({40, 40});  // Lower
    form_.MouseUp({60, 55});    // Lower, below the line's row
    form_.MouseDown({40, 40});  // Lower
    form_.MouseUp({140, 90});   // the window
    form_.MouseDown({140, 90});
    form_.MouseUp({130, 80});  // the window again
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Lower", "Form"}));
}

TEST_F(FormInput, APressThatLostTheMouseClicksNothing) {
    form_.MouseDown({40, 40});  // Lower
    form_.MouseCancel();
    form_.MouseUp({40, 40});
    form_.MouseCancel();  // a cancel with nothing pressed changes nothing
    // A full click afterwards still works, and it accounts for the single entry expected, so the
    // release after the cancel added nothing.
    testsupport::RecordingBackend::Click(form_, {40, 40});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Lower"}));
}

// The release lands where the press did, so only the loss of activation in between can keep it
// from being a click.
TEST_F(FormInput, APressIsCancelledWhenTheWindowStopsBeingTheActiveOne) {
    form_.ActivationChanged(true);
    form_.MouseDown({40, 40});  // Lower
    form_.ActivationChanged(false);
    form_.MouseUp({40, 40});
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(form_.KeyboardFocus(), FocusHolder::Elsewhere);
}

TEST_F(FormInput, AReleaseOutsideTheWindowIsNoClick) {
    // The window is 150 x 100, so its last column is 149 and its last row 99. Each point lies just
    // past one edge: right, bottom, left and top.
    for (const Point outside : {Point{150, 90}, Point{140, 100}, Point{-1, 90}, Point{140, -1}}) {
        form_.MouseDown({140, 90});  // the bare window
        form_.MouseUp(outside);
    }
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(FormInput, ATakerWithoutAHandlerKeepsTheClick) {
    // (35, 25) lies in both labels; the upper one has no handler, and the click
    // does not fall through to the lower one.
    testsupport::RecordingBackend::Click(form_, {35, 25});
    // This point lies in Upper alone, and the window, which does have a handler, does not get the
    // click either.
    testsupport::RecordingBackend::Click(form_, {12, 12});
    EXPECT_TRUE(clicks_.empty());
}

// The line lies above Lower in the stacking order, yet the click at 40,50 passes through it to
// Lower, while one at 120,50 reaches the window.
TEST_F(FormInput, ALineNeverTakesClicks) {
    testsupport::RecordingBackend::Click(form_, {40, 50});   // on the line, over Lower
    testsupport::RecordingBackend::Click(form_, {120, 50});  // on the line, over the window
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Lower", "Form"}));
}

// The three entries come from Enter, Space and the push button's own click report, which all end
// in the same handler.
TEST_F(FormInput, EnterAndSpaceClickTheDefaultButtonAndOtherKeysDoNothing) {
    form_.KeyDown(Key::Escape, false);
    form_.KeyDown(Key::Other, false);
    form_.KeyDown(Key::Enter, false);
    form_.KeyDown(Key::Space, false);
    form_.ButtonClicked();
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Button", "Button", "Button"}));
}

// A key pressed while the push button holds the focus, routed as every backend
// routes it: to the window, or to the native button, which clicks only for Space.
// Each key clicks as it does on the window itself, once, and none is lost.
TEST_F(FormInput, AKeyOnThePushButtonReachesWhatActsOnIt) {
    constexpr struct {
        Key key;
        bool toWindow;
        std::size_t clicks;
    } kCases[] = {{Key::Enter, true, 1},
                  {Key::KeypadEnter, true, 1},
                  {Key::Escape, true, 0},
                  {Key::Space, false, 1},
                  {Key::Other, false, 0}};
    for (const auto& routed : kCases) {
        clicks_.clear();
        EXPECT_EQ(forms::WindowTakesKeyFromItsButton(routed.key), routed.toWindow);
        if (forms::WindowTakesKeyFromItsButton(routed.key)) {
            form_.KeyDown(routed.key, false);
        } else if (routed.key == Key::Space) {
            form_.ButtonClicked();  // the native button's own click
        }
        EXPECT_EQ(clicks_.size(), routed.clicks) << static_cast<int>(routed.key);
    }
}

// The second argument marks a repeat sent while the key stays down. Six key events therefore give
// two clicks, one for each first press.
TEST_F(FormInput, AKeyHeldDownClicksOnce) {
    for (const Key key : {Key::Enter, Key::Space}) {
        form_.KeyDown(key, false);
        form_.KeyDown(key, true);
        form_.KeyDown(key, true);
    }
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Button", "Button"}));
}

TEST_F(FormInput, KeysCountOnlyWhileTheWindowIsActive) {
    // Any program may send a window a key; only the active window's are the user's.
    form_.ActivationChanged(false);
    for (const Key key : {Key::Enter, Key::Space, Key::KeypadEnter}) {
        form_.KeyDown(key, false);
    }
    EXPECT_TRUE(clicks_.empty());
    form_.ActivationChanged(true);
    form_.KeyDown(Key::Enter, false);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Button"}));
}

TEST_F(FormInput, AReadersActionAskedBeforeTheWindowIsMadeIsNotSaidToBeDone) {
    // A reader may ask while the platform makes the native window, before Attach.
    EXPECT_FALSE(form_.RequestDefaultAction(form_.ControlIndex("Button")));
    form_.Attach(backend_.CreateHost(form_));
    EXPECT_TRUE(form_.RequestDefaultAction(form_.ControlIndex("Button")));
    EXPECT_FALSE(form_.RequestDefaultAction(form_.ControlIndex("Upper")));  // no handler
}

TEST_F(FormInput, ThePushButtonIsTheFirstButtonControlAtItsPlace) {
    const std::optional<PushButtonView> button = form_.PushButton();
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->caption, "X");
    EXPECT_EQ(button->rect, (Rect{100, 0, 20, 20}));
    // 8.25 points at 96 DPI are 8.25 x 96 / 72 = 11 pixels.
    EXPECT_EQ(button->font, (Font{"Sans", 11, kRegular, 0}));
    EXPECT_TRUE(button->isDefault);

    WindowDesign buttonless = design_;
    // With its first control gone the design holds no button, and the view is then empty rather
    // than a button without a size.
    buttonless.controls.erase(buttonless.controls.begin());
    TestForm plain(buttonless, bindings_);
    plain.Build(backend_);
    EXPECT_FALSE(plain.PushButton().has_value());
}

TEST_F(FormInput, AHiddenWindowTakesNoInput) {
    form_.MouseDown({40, 40});
    form_.Hide();
    form_.MouseUp({40, 40});  // a press from before the hide does not click
    form_.Show();
    // The window is visible again here, so this release shows that hiding dropped the press
    // itself, not just that a hidden window ignores releases.
    form_.MouseUp({40, 40});
    form_.Hide();
    form_.KeyDown(Key::Enter, false);
    form_.ButtonClicked();
    testsupport::RecordingBackend::Click(form_, {40, 40});
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(FormInput, ACloseRequestGoesToTheWindowClassAndClicksNothing) {
    form_.CloseRequested();
    form_.CloseRequested();
    EXPECT_EQ(form_.closeRequests, 2);
    EXPECT_TRUE(form_.Visible());
    EXPECT_TRUE(clicks_.empty());
}

// The same window and handlers, but with a button that is not the default one.
class FormInputWithoutDefault : public FormInput {
protected:
    FormInputWithoutDefault() : FormInput(false) {}
};

TEST_F(FormInputWithoutDefault, EnterNeedsADefaultButtonButSpaceClicksTheFocusedOne) {
    form_.KeyDown(Key::Enter, false);
    form_.KeyDown(Key::Space, false);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Button"}));
}

// The label fits its text, so its width follows the new string: three characters take 30 pixels,
// the six of "-12345" take 60, while left, top and height stay. An unknown control name throws
// instead of being ignored.
TEST(FormText, SettingALabelsTextLaysItOutAgainAndRepaints) {
    testsupport::RecordingBackend backend;
    WindowDesign design;
    design.className = "Texts";
    design.clientSize = {3000, 3000};
    design.defaultFont = {"Sans", 15};  // 20 pixels: characters 10 wide
    design.controls.push_back({"Count",
                               {},
                               {150, 150, 450, 300},
                               LabelDesign{.text = "000", .sizing = LabelSizing::FitText}});
    const Bindings none;
    TestForm form(design, none);
    form.Build(backend);
    form.Attach(backend.CreateHost(form));
    EXPECT_EQ(form.Layout().controls[0].rect, (Rect{10, 10, 30, 25}));
    form.SetText("Count", "-12345");
    EXPECT_EQ(form.Text("Count"), "-12345");
    EXPECT_EQ(form.Layout().controls[0].rect, (Rect{10, 10, 60, 25}));
    // Only the last three entries are compared, since building and attaching may log entries of
    // their own before SetText does.
    const std::vector<std::string> tail(backend.Log().end() - 3, backend.Log().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"repaint Texts", "readers hear: name of Texts Count",
                                              "readers hear: description of Texts"}));
    EXPECT_THROW(form.SetText("Missing", "x"), std::out_of_range);
}

}  // namespace

namespace {

// A host that reports DPIs while the form lays out again, the ones given at the
// first relayout, as a platform may report more than one move during one.
class ReportingHost : public FormHost {
public:
    ReportingHost(Form& form, std::vector<int> reports)
        : form_(form), reports_(std::move(reports)) {}

    std::vector<int> layouts;  // the DPI of each relayout, in turn
    // Every relayout at one of these DPIs lands the window on a monitor at the
    // other, as a window larger than either may.
    std::optional<std::pair<int, int>> swingsBetween;

    void Relayout(const Standing&) override {
        layouts.push_back(form_.Layout().dpi);
        for (const int dpi : std::exchange(reports_, {})) {
            form_.DpiChanged(dpi);
        }
        if (swingsBetween) {
            const auto [one, other] = *swingsBetween;
            form_.DpiChanged(form_.Layout().dpi == one ? other : one);
        }
    }
    std::function<void()> onRepaint;  // a host that calls back from Repaint

    void Show(bool, const Standing&) override {}
    void Hide() override {}
    void MoveTo(Point) override {}
    void Repaint() override {
        if (onRepaint) {
            onRepaint();
        }
    }
    void PlaceFocus(FocusHolder) override {}
    bool ReadersListen() const override { return false; }
    void NotifyReaders(const ReaderEvent&) override {}
    void PostDefaultAction(std::optional<std::size_t>) override {}
    bool ScreenReaderRunning() const override { return false; }
    int MonitorDpi() const override { return 0; }
    Rect MonitorArea() const override { return {}; }
    bool ShowsOnlyOverAnother() const override { return false; }

private:
    Form& form_;
    std::vector<int> reports_;
};

// The test window on a ReportingHost.
struct HostedForm {
    explicit HostedForm(std::vector<int> reports) {
        form.Build(backend);
        auto made = std::make_unique<ReportingHost>(form, std::move(reports));
        host = made.get();
        form.Attach(std::move(made));
    }

    testsupport::RecordingBackend backend;
    const WindowDesign design = TestDesign(true);
    const Bindings bindings;
    TestForm form{design, bindings};
    ReportingHost* host = nullptr;
};

TEST(DpiReportedDuringARelayout, TheLastReportedWinsAndIsFollowedOnceTheRelayoutIsDone) {
    HostedForm hosted({144, 120});
    hosted.form.DpiChanged(192);
    // 144 is passed over: no layout at it, nested or after.
    EXPECT_EQ(hosted.host->layouts, (std::vector<int>{192, 120}));
    EXPECT_EQ(hosted.form.Layout().dpi, 120);
    EXPECT_EQ(hosted.form.ScreenDpi(), 120);
    EXPECT_TRUE(hosted.form.ContractBreaches().empty());  // DPIs from a relayout are allowed
}

TEST(DpiReportedDuringARelayout, AWindowThatEveryLayoutLandsOnTheOtherMonitorStopsAfterAFewRounds) {
    HostedForm hosted({});
    hosted.host->swingsBetween = {96, 192};
    hosted.form.DpiChanged(192);
    EXPECT_EQ(hosted.host->layouts, (std::vector<int>{192, 96, 192}));
    EXPECT_EQ(hosted.form.Layout().dpi, 192);
}

struct ContractCase {
    HostCall inside;
    CallBack callBack;
    bool allowed;
};

TEST(HostContract, SaysWhichCallBacksEachHostCallMayMake) {
    // A reader may ask for an action from inside anything, NotifyReaders too, but
    // the action runs only from the loop.
    constexpr ContractCase kCases[] = {
        {HostCall::Show, CallBack::ActivationChanged, true},
        {HostCall::Show, CallBack::FocusArrived, true},
        {HostCall::Show, CallBack::DpiChanged, false},
        {HostCall::Hide, CallBack::ActivationChanged, true},
        {HostCall::Hide, CallBack::FocusArrived, false},
        {HostCall::Relayout, CallBack::DpiChanged, true},
        {HostCall::MoveTo, CallBack::Moved, true},
        {HostCall::PlaceFocus, CallBack::ActivationChanged, false},
        {HostCall::Repaint, CallBack::MouseCancel, false},
        {HostCall::NotifyReaders, CallBack::RequestDefaultAction, true},
        {HostCall::NotifyReaders, CallBack::DefaultAction, false},
        {HostCall::PostDefaultAction, CallBack::DefaultAction, false},
        {HostCall::Question, CallBack::DpiChanged, false},
    };
    for (const ContractCase& c : kCases) {
        EXPECT_EQ(ContractAllows(c.inside, c.callBack), c.allowed)
            << NameOf(c.callBack) << " inside " << NameOf(c.inside);
    }
}

TEST(HostContract, ACallBackFromACallThatMayNotMakeItIsKeptAndStopsADebugBuild) {
    HostedForm hosted({});
    hosted.host->onRepaint = [&hosted] { hosted.form.MouseCancel(); };
    EXPECT_DEBUG_DEATH(hosted.form.SetText("Upper", "v"),
                       "broke its contract: MouseCancel inside Repaint");
#ifdef NDEBUG
    EXPECT_EQ(hosted.form.ContractBreaches(),
              (std::vector<std::string>{"MouseCancel inside Repaint"}));
#endif
}

}  // namespace
