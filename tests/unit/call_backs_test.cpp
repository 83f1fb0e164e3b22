// The program on a platform that reports what each call did while the call runs, as
// Win32 sends messages and Qt delivers events: the engine stays right in every
// order the host may call it back in (forms/form_host.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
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
    explicit CallingBack(std::string date = "10-10-1998") : ProgramRun(std::move(date)) {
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

// Two monitors side by side: the notice's own place scales with the DPI, and the
// layout at one monitor's DPI can land it on the other.
struct TwoMonitors : CallingBack {
    TwoMonitors(Monitor left, Monitor right) : CallingBack("05-21-1999") {
        backend.SetMonitors({left, right});
    }
};

TEST(CallsBack, ADpiChangeReportedDuringItsRelayoutIsFollowedAfterIt) {
    TwoMonitors run({{0, 0, 600, 768}, 96}, {{600, 0, 1000, 768}, 144});
    run.program.StartUp();
    ui::Form3& notice = run.program.Form3();
    ASSERT_EQ(notice.ScreenDpi(), 96);
    run.backend.ClearLog();
    // At 192 DPI the notice's place is on the right monitor, at 144.
    run.backend.SetMonitorDpi(0, 192);
    EXPECT_TRUE(run.backend.Faults().empty()) << run.backend.Faults().front();
    EXPECT_EQ(notice.ScreenDpi(), 144);
    EXPECT_EQ(notice.Layout().dpi, 144);
    EXPECT_EQ(run.backend.HostOf(notice)->ClientSize(), notice.Layout().clientSize);
    std::vector<std::string> relayouts;
    std::ranges::copy_if(
        run.backend.Log(), std::back_inserter(relayouts),
        [](const std::string& entry) { return entry.starts_with("lay out Form3"); });
    EXPECT_EQ(relayouts.size(), 2U) << "at 192, then at 144, one after the other";
    ProgramRun fresh("05-21-1999", 144);
    fresh.program.StartUp();
    EXPECT_EQ(notice.Layout(), fresh.program.Form3().Layout());
}

TEST(CallsBack, AWindowThatEveryLayoutLandsOnTheOtherMonitorStopsAfterAFewRounds) {
    TwoMonitors run({{0, 0, 600, 768}, 192}, {{600, 0, 1000, 768}, 96});
    run.program.StartUp();
    EXPECT_TRUE(run.backend.Faults().empty()) << run.backend.Faults().front();
    const long relayouts = std::ranges::count_if(run.backend.Log(), [](const std::string& entry) {
        return entry.starts_with("lay out Form3");
    });
    EXPECT_GE(relayouts, 2);
    EXPECT_LE(relayouts, 3);
    const ui::Form3& notice = run.program.Form3();
    EXPECT_TRUE(notice.Layout().dpi == 96 || notice.Layout().dpi == 192);
    EXPECT_TRUE(notice.Visible());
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
