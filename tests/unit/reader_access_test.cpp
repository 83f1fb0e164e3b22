// What a screen reader finds in each window: the engine's model, at 96 and 144
// DPI, and its default actions, which click through the same dispatch as the mouse.
#include "forms/reader_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using forms::AccessibleRole;
using testsupport::ProgramRun;

// A child as a reader hears it: its role, its name and whether it has an action.
struct Heard {
    AccessibleRole role;
    std::string name;
    bool action;
    friend bool operator==(const Heard&, const Heard&) = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
    *os << static_cast<int>(h.role) << " \"" << h.name << "\"" << (h.action ? " +action" : "");
}

std::vector<Heard> HeardIn(const forms::AccessibleWindow& model) {
    std::vector<Heard> heard;
    for (const forms::AccessibleElement& child : model.children) {
        heard.push_back({child.role, child.name, child.HasAction()});
    }
    return heard;
}

const std::vector<Heard> kMainWindow{
    {AccessibleRole::PushButton, "X", true},  // at the very top, to the right
    {AccessibleRole::StaticText, "There are", false},
    {AccessibleRole::StaticText, "223", false},
    {AccessibleRole::StaticText, "days left to the premiere of", false},
    {AccessibleRole::StaticText, "VELMORA:", false},
    {AccessibleRole::Graphic, "About the countdown", true},
    {AccessibleRole::StaticText, "The Ombrelith", false},
};

class AtDpi : public testing::TestWithParam<int> {};

TEST_P(AtDpi, TheMainWindowReadsTheCountInOneSentenceAndHidesTheStarfield) {
    ProgramRun run("10-10-1998", GetParam(), {1920, 1080});
    run.program.StartUp();
    const ui::Form1& main = run.program.Form1();
    const forms::AccessibleWindow model = forms::DescribeForReaders(main);
    EXPECT_EQ(model.window.name, "Velmora: The Ombrelith Countdown");
    EXPECT_EQ(model.window.description,
              "There are 223 days left to the premiere of VELMORA: The Ombrelith");
    EXPECT_EQ(HeardIn(model), kMainWindow);

    // Where each child stands is where the layout put it, cut to the client area.
    const forms::Size client = main.Layout().clientSize;
    for (const forms::AccessibleElement& child : model.children) {
        ASSERT_TRUE(child.control.has_value());
        EXPECT_EQ(child.rect, forms::Intersect(main.Layout().controls[*child.control].rect,
                                               {0, 0, client.width, client.height}))
            << child.name;
    }
    const forms::AccessibleElement* logo = model.ChildFor(main.ControlIndex(ui::Form1::kLogo));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->description, "Opens the about window");
    const forms::AccessibleElement& button = model.children.front();
    EXPECT_TRUE(button.states.focusable);
    EXPECT_EQ(button.rect.Right(), client.width) << "the button's hidden columns are left out";
    EXPECT_EQ(model.ChildFor(main.ControlIndex("Image2")), nullptr) << "the starfield decorates";
}

INSTANTIATE_TEST_SUITE_P(Screens, AtDpi, testing::Values(96, 144),
                         [](const testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

TEST(Readers, FindThePicturesOfTheAboutWindowByNameButNotItsRule) {
    ProgramRun run;
    run.program.StartUp();
    ui::Form2& about = run.program.Form2();
    const forms::AccessibleWindow model = forms::DescribeForReaders(about);
    const std::vector<Heard> expected{
        {AccessibleRole::StaticText, "The Ombrelith Countdown", false},
        {AccessibleRole::Graphic, "Tomas Wren's logo", true},
        {AccessibleRole::StaticText, "by Tomas Wren", false},
        {AccessibleRole::StaticText, "Send your comments to:", false},
        {AccessibleRole::Graphic, "Film banner", true},
        {AccessibleRole::StaticText, "www.wren.example/countdown", true},
        {AccessibleRole::StaticText, "tomas@wren.example", true},
    };
    EXPECT_EQ(HeardIn(model), expected);
    EXPECT_EQ(model.window.name, "Zentharo");
    EXPECT_TRUE(model.window.HasAction()) << "a click on its bare surface returns";
    EXPECT_EQ(model.ChildFor(about.ControlIndex("Line1")), nullptr);
    for (const forms::AccessibleElement& child : model.children) {
        EXPECT_EQ(child.description, child.HasAction() ? "Returns to the countdown" : "")
            << child.name;
    }
}

TEST(Readers, HearTheWholeNoticeAsAnAlertNamedByWhatItSays) {
    ProgramRun run("05-21-1999");
    run.program.StartUp();
    const forms::AccessibleWindow model = forms::DescribeForReaders(run.program.Form3());
    EXPECT_EQ(
        HeardIn(model),
        (std::vector<Heard>{{AccessibleRole::StaticText, "Go to the theater right NOW!!", true}}));
    // Its caption is still its class's name, "Form3", which tells a person nothing.
    EXPECT_EQ(run.program.Form3().Design().caption, "Form3");
    EXPECT_EQ(model.window.role, AccessibleRole::Alert);
    EXPECT_EQ(model.window.name, "Go to the theater right NOW!!");
    EXPECT_EQ(model.window.description, "") << "nothing repeats the name";
    EXPECT_EQ(model.children.front().description, "Hides this notice");
}

// What each element of the main window is, as a reader asks: its action's name and
// its states, from before the window is active, while it is, and once hidden.
TEST(Readers, HearEachElementsStatesAndActionAsTheWindowChanges) {
    ProgramRun run;
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    const auto statesAndActions = [&] {
        std::vector<std::pair<std::string, forms::AccessibleStates>> heard;
        const forms::AccessibleWindow model = forms::DescribeForReaders(main);
        heard.emplace_back(std::string(model.window.action), model.window.states);
        for (const forms::AccessibleElement& child : model.children) {
            heard.emplace_back(std::string(child.action), child.states);
        }
        return heard;
    };
    const forms::AccessibleStates text{.readOnly = true};
    const forms::AccessibleStates button{.focusable = true};
    const forms::AccessibleStates focusedButton{.focusable = true, .focused = true};
    using Seen = std::vector<std::pair<std::string, forms::AccessibleStates>>;
    // The window, "X", four labels, the logo, the last label.
    const Seen inactive{{"", {}},   {"Press", button}, {"", text},      {"", text},
                        {"", text}, {"", text},        {"Click", text}, {"", text}};
    EXPECT_EQ(statesAndActions(), inactive);

    main.ActivationChanged(true);
    Seen active = inactive;
    active[1].second = focusedButton;
    EXPECT_EQ(statesAndActions(), active);
    forms::AccessibleWindow model = forms::DescribeForReaders(main);
    EXPECT_EQ(model.Focus(),
              forms::ReaderTarget{model.IndexOf(main.ControlIndex(ui::Form1::kEndButton))});

    main.ActivationChanged(false);
    main.Hide();
    Seen hidden = inactive;
    for (auto& [action, states] : hidden) {
        states.invisible = true;
    }
    EXPECT_EQ(statesAndActions(), hidden);
    EXPECT_EQ(forms::DescribeForReaders(main).Focus(), std::nullopt);
}

// Where the keyboard goes as a window becomes active, and what readers hear of it.
TEST(Readers, HearTheFocusGoToThePushButtonAsItsWindowBecomesActive) {
    ProgramRun run;
    run.program.StartUp();
    run.backend.ClearLog();
    run.program.Form1().ActivationChanged(true);
    EXPECT_EQ(run.backend.Log(),
              (std::vector<std::string>{"focus Form1 push button",
                                        "readers hear: focus on Form1 Command1"}));
    // A window without a push button holds the focus itself.
    ui::Form2& about = run.program.Form2();
    about.Show();
    run.backend.ClearLog();
    about.ActivationChanged(true);
    EXPECT_EQ(run.backend.Log(),
              (std::vector<std::string>{"focus Form2", "readers hear: focus on Form2"}));
}

// Platforms report activation and the focus's arrival more than once, and as the
// result of the form's own placing of the focus: readers hear each change once.
TEST(Readers, HearTheFocusOnceHoweverOftenThePlatformReportsIt) {
    struct Case {
        const char* what;
        void (*report)(forms::Form&);
        std::vector<std::string> log;
    };
    const std::vector<Case> cases{
        {"activation reported twice",
         [](forms::Form& form) {
             form.ActivationChanged(true);
             form.ActivationChanged(true);
         },
         {"focus Form1 push button", "readers hear: focus on Form1 Command1"}},
        {"the focus arriving at an inactive window activates it",
         [](forms::Form& form) { form.FocusArrived(); },
         {"focus Form1 push button", "readers hear: focus on Form1 Command1"}},
        {"the focus arriving at the window itself goes back to its button, unheard",
         [](forms::Form& form) {
             form.ActivationChanged(true);
             form.FocusArrived();
         },
         {"focus Form1 push button", "readers hear: focus on Form1 Command1",
          "focus Form1 push button"}},
        {"shown again after being hidden, it is heard again",
         [](forms::Form& form) {
             form.ActivationChanged(true);
             form.Hide();
             form.Show();
             form.ActivationChanged(true);
         },
         {"focus Form1 push button", "readers hear: focus on Form1 Command1", "hide Form1",
          "show Form1", "focus Form1 push button", "readers hear: focus on Form1 Command1"}},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        run.program.StartUp();
        run.backend.ClearLog();
        c.report(run.program.Form1());
        std::vector<std::string> log = run.backend.Log();
        std::erase_if(log, [](const std::string& entry) {
            return entry.starts_with("readers hear: ") && !entry.starts_with("readers hear: focus");
        });
        EXPECT_EQ(log, c.log) << c.what;
    }
}

// Readers that come after the windows showed hear what they missed: each window
// still shown, as it appeared, and the active one active with its focus, as it
// activated; once, and nothing of a window hidden since.
TEST(Readers, ThatArriveLateHearWhatTheyMissedOnce) {
    ProgramRun run("05-21-1999");
    run.backend.SetReadersListen(false);
    run.program.StartUp();
    run.program.Form1().ActivationChanged(true);
    run.backend.SetReadersListen(true);
    run.backend.ClearLog();
    run.program.Form1().ReadersArrived();
    run.program.Form3().ReadersArrived();
    EXPECT_EQ(run.backend.Log(),
              (std::vector<std::string>{"readers hear: shown Form1",
                                        "readers hear: active, focus on Form1 Command1",
                                        "readers hear: shown Form3"}));
    run.backend.ClearLog();
    run.program.Form1().ReadersArrived();  // the bridge up again: nothing new
    EXPECT_EQ(run.backend.Log(), std::vector<std::string>{});

    run.backend.SetReadersListen(false);
    testsupport::RecordingBackend::Click(run.program.Form3(), {104, 20});  // its text hides it
    run.backend.SetReadersListen(true);
    run.backend.ClearLog();
    run.program.Form3().ReadersArrived();
    EXPECT_EQ(run.backend.Log(), std::vector<std::string>{});
}

// What readers heard as it happened is not told again when the platform's bridge
// to them reports itself up afterwards (Qt's does so once its windows are active).
TEST(Readers, ThatListenedAllAlongHearNothingAgain) {
    ProgramRun run("05-21-1999");
    run.program.StartUp();
    run.program.Form1().ActivationChanged(true);
    run.backend.ClearLog();
    run.program.Form1().ReadersArrived();
    run.program.Form3().ReadersArrived();
    EXPECT_EQ(run.backend.Log(), std::vector<std::string>{});
}

// Readers that missed only the activation hear only that.
TEST(Readers, ThatMissedOnlyTheActivationHearOnlyThat) {
    ProgramRun run;
    run.program.StartUp();
    run.backend.SetReadersListen(false);
    run.program.Form1().ActivationChanged(true);
    run.backend.SetReadersListen(true);
    run.backend.ClearLog();
    run.program.Form1().ReadersArrived();
    EXPECT_EQ(run.backend.Log(),
              std::vector<std::string>{"readers hear: active, focus on Form1 Command1"});
}

// A reader steps through the children in reading order, into them only from the
// window, and no further than either end.
TEST(Readers, StepThroughTheChildrenInReadingOrder) {
    ProgramRun run;
    run.program.StartUp();
    const forms::AccessibleWindow model = forms::DescribeForReaders(run.program.Form1());
    ASSERT_EQ(model.children.size(), 7U);
    using forms::ReaderStep;
    using forms::ReaderTarget;
    const forms::ReaderTarget window = forms::kReaderWindow;
    struct Case {
        ReaderTarget from;
        ReaderStep step;
        std::optional<ReaderTarget> to;
    };
    const std::vector<Case> cases{
        {window, ReaderStep::FirstChild, ReaderTarget{0}},
        {window, ReaderStep::LastChild, ReaderTarget{6}},
        {ReaderTarget{2}, ReaderStep::FirstChild, std::nullopt},
        {window, ReaderStep::Next, std::nullopt},
        {window, ReaderStep::Previous, std::nullopt},
        {ReaderTarget{0}, ReaderStep::Next, ReaderTarget{1}},
        {ReaderTarget{0}, ReaderStep::Down, ReaderTarget{1}},
        {ReaderTarget{5}, ReaderStep::Right, ReaderTarget{6}},
        {ReaderTarget{6}, ReaderStep::Next, std::nullopt},
        {ReaderTarget{3}, ReaderStep::Previous, ReaderTarget{2}},
        {ReaderTarget{3}, ReaderStep::Up, ReaderTarget{2}},
        {ReaderTarget{1}, ReaderStep::Left, ReaderTarget{0}},
        {ReaderTarget{0}, ReaderStep::Previous, std::nullopt},
        {ReaderTarget{9}, ReaderStep::Previous, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.Step(c.from, c.step), c.to)
            << "from " << (c.from.child ? static_cast<int>(*c.from.child) : -1) << ", step "
            << static_cast<int>(c.step);
    }
}

TEST(Readers, FollowTheTextAsItChanges) {
    ProgramRun run("01-01-2000");
    run.program.StartUp();
    forms::AccessibleWindow model = forms::DescribeForReaders(run.program.Form1());
    EXPECT_EQ(model.children[2].name, "36300");
    EXPECT_NE(model.window.description.find(" 36300 days left"), std::string::npos);
    // Described again after the count's text changes, nothing of the old text stays.
    run.program.Form1().SetText(ui::Form1::kCount, "-7");
    model = forms::DescribeForReaders(run.program.Form1());
    EXPECT_EQ(model.children[2].name, "-7");
    EXPECT_NE(model.window.description.find(" -7 days left"), std::string::npos);
    EXPECT_EQ(model.window.description.find("36300"), std::string::npos);
}

// The reader's actions ----------------------------------------------------------

TEST(ReaderActions, OpenTheAboutWindowAndComeBackExactlyAsClicksDo) {
    ProgramRun run;
    run.program.StartUp();
    run.backend.ClearLog();
    run.program.Form1().DefaultAction(run.program.Form1().ControlIndex(ui::Form1::kLogo));
    EXPECT_EQ(run.backend.Log(), (std::vector<std::string>{"hide Form1", "create Form2 at 286,268",
                                                           "move Form2 to 286,268", "show Form2"}));
    run.backend.ClearLog();
    run.program.Form2().DefaultAction(std::nullopt);  // the window's own click
    EXPECT_EQ(run.backend.Log(), (std::vector<std::string>{"hide Form2", "show Form1"}));
}

TEST(ReaderActions, TheButtonsActionEndsTheProgramAndTheNoticesHidesIt) {
    ProgramRun run("05-21-1999");
    run.program.StartUp();
    run.backend.ClearLog();
    ui::Form3& notice = run.program.Form3();
    notice.DefaultAction(notice.ControlIndex(ui::Form3::kNotice));
    EXPECT_EQ(run.backend.Log(), (std::vector<std::string>{"hide Form3"}));
    EXPECT_THROW(
        run.program.Form1().DefaultAction(run.program.Form1().ControlIndex(ui::Form1::kEndButton)),
        testsupport::ProgramEnded);
}

TEST(ReaderActions, ControlsWithoutAHandlerOrOnAHiddenWindowDoNothing) {
    ProgramRun run;
    run.program.StartUp();
    run.backend.ClearLog();
    ui::Form1& main = run.program.Form1();
    main.DefaultAction(main.ControlIndex(ui::Form1::kCount));
    main.DefaultAction(std::nullopt);
    main.Hide();
    run.backend.ClearLog();
    main.DefaultAction(main.ControlIndex(ui::Form1::kLogo));
    EXPECT_TRUE(run.backend.Log().empty());
}

}  // namespace
