// The window swap between the main and the about window, the end of the program,
// keys and the system's requests to close a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::kForm1Logo;
using testsupport::ProgramEnded;
using testsupport::ProgramRun;
using testsupport::RecordingBackend;

// Client points at 96 DPI.
constexpr forms::Point kForm1Button{440, 8};
constexpr forms::Point kForm2Bare{430, 200};

class WindowSwap : public testing::Test {
protected:
    WindowSwap() {
        run_.program.StartUp();
        run_.backend.ClearLog();
    }
    ui::Form1& Main() { return run_.program.Form1(); }
    ui::Form2& About() { return run_.program.Form2(); }
    const std::vector<std::string>& Log() { return run_.backend.Log(); }

    ProgramRun run_{"10-10-1998"};
};

TEST_F(WindowSwap, TheLogoHidesTheMainWindowFirstThenCreatesAndCentresTheAboutWindow) {
    RecordingBackend::Click(Main(), kForm1Logo);
    const std::vector<std::string> expected{"hide Form1", "create Form2 at 286,268",
                                            "move Form2 to 286,268", "show Form2"};
    EXPECT_EQ(Log(), expected);
    EXPECT_FALSE(Main().Visible());
    EXPECT_TRUE(About().Visible());
}

TEST_F(WindowSwap, ComingBackHidesTheAboutWindowFirstAndShowsTheSameMainWindow) {
    RecordingBackend::Click(Main(), kForm1Logo);
    run_.backend.ClearLog();
    RecordingBackend::Click(About(), kForm2Bare);
    EXPECT_EQ(Log(), (std::vector<std::string>{"hide Form2", "show Form1"}));
    EXPECT_EQ(Main().Position(), (forms::Point{288, 274}));
}

TEST_F(WindowSwap, ManySwapsCreateTheAboutWindowOnceAndNeverRecount) {
    run_.today = "01-01-2000";  // the date changes while the program runs
    for (int i = 0; i < 200; ++i) {
        RecordingBackend::Click(Main(), kForm1Logo);
        ASSERT_TRUE(About().Visible() && !Main().Visible()) << i;
        RecordingBackend::Click(About(), kForm2Bare);
        ASSERT_TRUE(Main().Visible() && !About().Visible()) << i;
    }
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "create Form2 at 286,268"), 1);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "move Form2 to 286,268"), 1);
    EXPECT_EQ(Main().Text(ui::Form1::kCount), "223");
    EXPECT_EQ(run_.dateReads, 1);
    EXPECT_EQ(About().Position(), (forms::Point{286, 268}));
}

TEST_F(WindowSwap, TheButtonEndsTheProgramAtOnce) {
    EXPECT_THROW(RecordingBackend::Click(Main(), kForm1Button), ProgramEnded);
    EXPECT_EQ(Log(), (std::vector<std::string>{"end"}));
}

struct KeyCase {
    const char* name;
    forms::Key key;
    bool screenReaderRunning;
    bool ends;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowKeys : public WindowSwap, public testing::WithParamInterface<KeyCase> {};

TEST_P(MainWindowKeys, EnterAndSpaceEndTheProgramTheKeypadsEnterUnlessAReaderHasIt) {
    Main().ActivationChanged(true);  // as the platform makes it when it shows it
    run_.backend.ClearLog();
    run_.backend.SetScreenReaderRunning(GetParam().screenReaderRunning);
    if (GetParam().ends) {
        EXPECT_THROW(Main().KeyDown(GetParam().key, false), ProgramEnded);
        EXPECT_EQ(Log(), (std::vector<std::string>{"end"}));
    } else {
        Main().KeyDown(GetParam().key, false);
        EXPECT_TRUE(Log().empty());
        EXPECT_TRUE(Main().Visible());
    }
}

// The keypad's Enter is a screen reader's command (Orca's Where Am I): with a
// reader running it is the reader's, and the program goes on; Enter and Space are
// no reader's and end it for everyone.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainWindowKeys,
    testing::Values(KeyCase{"Enter", forms::Key::Enter, false, true},
                    KeyCase{"KeypadEnter", forms::Key::KeypadEnter, false, true},
                    KeyCase{"Space", forms::Key::Space, false, true},
                    KeyCase{"Escape", forms::Key::Escape, false, false},
                    KeyCase{"Other", forms::Key::Other, false, false},
                    KeyCase{"EnterWithAReader", forms::Key::Enter, true, true},
                    KeyCase{"KeypadEnterWithAReader", forms::Key::KeypadEnter, true, false},
                    KeyCase{"SpaceWithAReader", forms::Key::Space, true, true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(WindowSwap, NoKeyDoesAnythingOnTheAboutWindowOrTheNotice) {
    RecordingBackend::Click(Main(), kForm1Logo);
    ui::Form3& notice = run_.program.Form3();
    notice.Show();
    run_.backend.ClearLog();
    for (const forms::Key key : {forms::Key::Enter, forms::Key::KeypadEnter, forms::Key::Space,
                                 forms::Key::Escape, forms::Key::Other}) {
        About().KeyDown(key, false);
        notice.KeyDown(key, false);
    }
    EXPECT_TRUE(Log().empty());
}

// A close request from the system, after the user went through some windows first.
struct CloseCase {
    const char* name;
    int visitsToTheAboutWindow;  // there and back, then there again when odd
    bool closeTheAboutWindow;    // otherwise the main window
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseRequest : public WindowSwap, public testing::WithParamInterface<CloseCase> {};

// Closing the main or the about window ends the program, as "X" does, so that a
// hidden window can never keep it alive with nothing on the screen.
TEST_P(CloseRequest, OnTheMainOrTheAboutWindowEndsTheProgram) {
    for (int i = 0; i < GetParam().visitsToTheAboutWindow; ++i) {
        if (i % 2 == 0) {
            RecordingBackend::Click(Main(), kForm1Logo);
        } else {
            RecordingBackend::Click(About(), kForm2Bare);
        }
    }
    run_.backend.ClearLog();
    forms::Form& closed = GetParam().closeTheAboutWindow ? static_cast<forms::Form&>(About())
                                                         : static_cast<forms::Form&>(Main());
    EXPECT_THROW(closed.CloseRequested(), ProgramEnded);
    EXPECT_EQ(Log(), (std::vector<std::string>{"end"}));
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseRequest,
                         testing::Values(CloseCase{"MainWindow", 0, false},
                                         CloseCase{"AboutWindow", 1, true},
                                         CloseCase{"MainWindowWithTheAboutWindowHidden", 2, false},
                                         CloseCase{"HiddenMainWindow", 1, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowSwap, ClosingTheNoticeOnlyHidesIt) {
    ui::Form3& notice = run_.program.Form3();
    notice.Show();
    run_.backend.ClearLog();
    notice.CloseRequested();
    EXPECT_EQ(Log(), (std::vector<std::string>{"hide Form3"}));
    EXPECT_TRUE(Main().Visible());
}

}  // namespace
