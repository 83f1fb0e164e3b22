// The program on a platform that reports what each call did while the call runs, as
// Win32 sends messages and Qt delivers events: the engine stays right in every
// order the host may call it back in (forms/form_host.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::kForm1Logo;
using testsupport::Monitor;
using testsupport::ProgramRun;
using testsupport::RecordingBackend;

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::ranges::count(log, entry);
}

struct CallingBack : ProgramRun {
    explicit CallingBack(std::string date = "10-10-1998", forms::Size screen = {1024, 768})
        : ProgramRun(std::move(date), 96, screen) {
        backend.SetCallsBack(true);
    }
};

TEST(CallsBack, AWindowActivatedAsItShowsHasTheKeyboardOnItsButton) {
    CallingBack run;
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    EXPECT_EQ(run.backend.Active(), &main);
    EXPECT_EQ(main.KeyboardFocus(), forms::FocusHolder::PushButton);
    EXPECT_EQ(run.backend.FocusWindow(), &main);
    EXPECT_EQ(run.backend.FocusHolder(), forms::FocusHolder::PushButton);
    const std::vector<std::string>& log = run.backend.Log();
    const auto shown = std::ranges::find(log, "show Form1");
    const auto focus = std::ranges::find(log, "focus Form1 push button");
    ASSERT_NE(focus, log.end()) << "the activation reported inside Show placed the focus";
    EXPECT_LT(shown, focus);
    EXPECT_EQ(Count(log, "focus Form1 push button"), 1);
}

TEST(CallsBack, TheSwapHandsTheKeyboardOverOnceAndTheWindowHoldsItItself) {
    CallingBack run;
    run.program.StartUp();
    run.backend.ClearLog();
    RecordingBackend::Click(run.program.Form1(), kForm1Logo);
    ui::Form2& about = run.program.Form2();
    EXPECT_EQ(run.backend.Active(), &about);
    EXPECT_EQ(run.program.Form1().KeyboardFocus(), forms::FocusHolder::Elsewhere);
    EXPECT_EQ(about.KeyboardFocus(), forms::FocusHolder::Window);
    EXPECT_EQ(run.backend.FocusWindow(), &about);
    // The focus arriving at the window, reported back, is where the form wants it.
    EXPECT_EQ(Count(run.backend.Log(), "focus Form2"), 1);
    EXPECT_EQ(Count(run.backend.Log(), "readers hear: focus on Form2"), 1);
}

TEST(CallsBack, ALateActivationOfAHiddenWindowTakesNoKeyboard) {
    CallingBack run;
    run.program.StartUp();
    RecordingBackend::Click(run.program.Form1(), kForm1Logo);
    run.backend.ClearLog();
    ui::Form1& main = run.program.Form1();
    main.ActivationChanged(true);  // a platform's news, arriving after the hide
    EXPECT_EQ(main.KeyboardFocus(), forms::FocusHolder::Elsewhere);
    EXPECT_TRUE(run.backend.Log().empty());
    main.FocusArrived();
    EXPECT_EQ(main.KeyboardFocus(), forms::FocusHolder::Elsewhere);
}

// Two monitors side by side, each with its own size and DPI; the primary one,
// the screen the program is told of, where the area's corner is 0,0.
struct TwoMonitors : CallingBack {
    TwoMonitors(Monitor left, Monitor right)
        : CallingBack("05-21-1999", left.area.left == 0
                                        ? forms::Size{left.area.width, left.area.height}
                                        : forms::Size{right.area.width, right.area.height}) {
        backend.SetMonitors({left, right});
    }
};

long LayoutsOf(const RecordingBackend& backend, std::string_view window) {
    const std::string entry = "lay out " + std::string(window) + " ";
    return std::ranges::count_if(backend.Log(),
                                 [&](const std::string& e) { return e.starts_with(entry); });
}

// On a monitor too narrow for it at any DPI the notice stands at its left edge,
// its centre on the wide monitor beside it: moved there by its own relayout, it
// is laid out for that one once the relayout is done, and stands whole on it.
TEST(CallsBack, AWindowItsRelayoutMovesOntoAnotherMonitorFollowsThatOneAfterIt) {
    TwoMonitors run({{-20, 0, 20, 768}, 144}, {{0, 0, 1024, 768}, 96});
    run.program.StartUp();
    ui::Form3& notice = run.program.Form3();
    ASSERT_EQ(notice.Position(), (forms::Point{300, 70}));
    run.backend.ClearLog();
    run.backend.MoveWindow(notice, {-114, 100});  // its centre onto the narrow one
    EXPECT_TRUE(run.backend.Faults().empty()) << run.backend.Faults().front();
    EXPECT_EQ(LayoutsOf(run.backend, "Form3"), 2) << "at the smallest DPI, then at 96";
    EXPECT_EQ(notice.MonitorArea(), (forms::Rect{0, 0, 1024, 768}));
    EXPECT_EQ(notice.ScreenDpi(), 96);
    ProgramRun fresh("05-21-1999");
    fresh.program.StartUp();
    EXPECT_EQ(notice.Layout(), fresh.program.Form3().Layout());
    EXPECT_EQ(notice.Position(), fresh.program.Form3().Position());
    EXPECT_EQ(run.backend.HostOf(notice)->Place(), notice.Position());
}

// A window moved onto a monitor of another size, at the same DPI, is laid out for
// that monitor: shrunk onto a smaller one, as large as its DPI allows on a larger.
TEST(CallsBack, AWindowMovedOntoAMonitorOfAnotherSizeFitsThatOne) {
    TwoMonitors run({{0, 0, 320, 240}, 96}, {{320, 0, 1280, 1024}, 96});
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    const int shrunk = main.Layout().dpi;
    ASSERT_LT(shrunk, 96);
    run.backend.MoveWindow(main, {700, 400});
    EXPECT_EQ(main.MonitorArea(), (forms::Rect{320, 0, 1280, 1024}));
    EXPECT_EQ(main.Layout().dpi, 96);
    run.backend.MoveWindow(main, {10, 10});
    EXPECT_EQ(main.Layout().dpi, shrunk);
    const forms::Size size = main.Layout().clientSize;
    EXPECT_TRUE(main.Position().x >= 0 && main.Position().y >= 0 &&
                main.Position().x + size.width <= 320 && main.Position().y + size.height <= 240)
        << main.Position().x << "," << main.Position().y;
}

TEST(CallsBack, AMoveReportedDuringARelayoutKeepsThePlatformsWord) {
    CallingBack run;
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    run.backend.MoveWindow(main, {1500, 200});  // the user's second monitor, unknown here
    main.DpiChanged(144);
    // Off the screen the engine knows, a centred window keeps its centre there.
    EXPECT_EQ(main.Position().x + main.Layout().clientSize.width / 2, 1500 + 447 / 2);
    EXPECT_EQ(run.backend.HostOf(main)->Place(), main.Position());
}

}  // namespace
