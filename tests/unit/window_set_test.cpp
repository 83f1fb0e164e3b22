// When each of the program's windows is on the screen, and which window the notice
// stands over where a platform shows a window that never takes the keyboard only as
// part of another (Wayland's popups).
#include "forms/window_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using forms::WindowToStandOver;
using testsupport::kForm1Logo;
using testsupport::ProgramRun;
using testsupport::RecordingBackend;

class StandsOver : public testing::Test {
protected:
    StandsOver() { run_.program.StartUp(); }

    ui::Form1& Main() { return run_.program.Form1(); }
    ui::Form2& About() { return run_.program.Form2(); }
    ui::Form3& Notice() { return run_.program.Form3(); }
    // In the platform's order, which need not be the order they were made in.
    std::array<const forms::Form*, 3> Windows() { return {&Notice(), &About(), &Main()}; }

    ProgramRun run_{"05-21-1999"};  // the premiere: the notice shows
};

TEST_F(StandsOver, TheNoticeFollowsTheShownWindowThatTakesTheKeyboardThroughTheSwap) {
    ASSERT_TRUE(run_.program.HasForm3() && Notice().Visible());
    EXPECT_EQ(WindowToStandOver<forms::Form>(Notice(), Windows()), &Main());
    RecordingBackend::Click(Main(), kForm1Logo);
    ASSERT_TRUE(About().Visible());
    EXPECT_EQ(WindowToStandOver<forms::Form>(Notice(), Windows()), &About());
    // Halfway back: neither shows, and the notice waits for the next.
    About().Hide();
    EXPECT_EQ(WindowToStandOver<forms::Form>(Notice(), Windows()), nullptr);
    Main().Show();
    EXPECT_EQ(WindowToStandOver<forms::Form>(Notice(), Windows()), &Main());
}

TEST_F(StandsOver, AWindowThatTakesTheKeyboardStandsOnItsOwn) {
    RecordingBackend::Click(Main(), kForm1Logo);
    Main().Show();  // both shown, and the notice too
    EXPECT_EQ(WindowToStandOver<forms::Form>(Main(), Windows()), nullptr);
    EXPECT_EQ(WindowToStandOver<forms::Form>(About(), Windows()), nullptr);
}

TEST_F(StandsOver, TheNoticeNeverStandsOverItself) {
    const std::array<const forms::Form*, 1> alone{&Notice()};
    EXPECT_EQ(WindowToStandOver<forms::Form>(Notice(), alone), nullptr);
}

// The same program where the notice can show only as a popup of another window, on
// a platform that reports back as it goes.
class Popups : public testing::Test {
protected:
    Popups() {
        run_.backend.SetCallsBack(true);
        run_.backend.SetPopupsOnlyOverAnother(true);
        run_.program.StartUp();
    }

    ui::Form1& Main() { return run_.program.Form1(); }
    ui::Form2& About() { return run_.program.Form2(); }
    ui::Form3& Notice() { return run_.program.Form3(); }
    std::vector<std::string> Log() const { return run_.backend.Log(); }
    // Where the platform put the notice, against where the form says it stands.
    void ExpectNoticeStandsOver(const forms::Form& owner) {
        EXPECT_TRUE(Notice().Visible());
        EXPECT_FALSE(Notice().Waiting());
        EXPECT_EQ(Notice().StandsOver(), &owner);
        const testsupport::RecordingHost* host = run_.backend.HostOf(Notice());
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->Shown());
        EXPECT_EQ(host->Over(), run_.backend.HostOf(owner));
    }
    void ExpectNoticeWaits() {
        EXPECT_FALSE(Notice().Visible()) << "the user sees no notice";
        EXPECT_TRUE(Notice().Waiting());
        EXPECT_EQ(Notice().StandsOver(), nullptr);
        EXPECT_FALSE(run_.backend.Shows(Notice()));
    }
    static std::string OffsetOf(const forms::Form& form, const forms::Form& owner) {
        return std::to_string(form.Position().x - owner.Position().x) + "," +
               std::to_string(form.Position().y - owner.Position().y);
    }

    ProgramRun run_{"05-21-1999"};
};

TEST_F(Popups, TheNoticeStandsOverTheMainWindowAtItsOwnPlace) {
    ExpectNoticeStandsOver(Main());
    const std::vector<std::string> log = Log();
    const auto main = std::ranges::find(log, "show Form1");
    const auto notice = std::ranges::find(
        log, "show Form3 without activating over Form1 at " + OffsetOf(Notice(), Main()));
    ASSERT_NE(notice, log.end());
    EXPECT_LT(main, notice);
    EXPECT_EQ(run_.backend.HostOf(Notice())->Place(), Notice().Position());
}

TEST_F(Popups, TheNoticeGoesBeforeItsWindowAndComesBackOverTheNext) {
    run_.backend.ClearLog();
    RecordingBackend::Click(Main(), kForm1Logo);
    const std::vector<std::string> log = Log();
    const auto hideNotice = std::ranges::find(log, "hide Form3");
    const auto hideMain = std::ranges::find(log, "hide Form1");
    const auto showAbout = std::ranges::find(log, "show Form2");
    const auto showNotice = std::ranges::find(
        log, "show Form3 without activating over Form2 at " + OffsetOf(Notice(), About()));
    ASSERT_NE(showNotice, log.end());
    EXPECT_LT(hideNotice, hideMain);
    EXPECT_LT(hideMain, showAbout);
    EXPECT_LT(showAbout, showNotice);
    ExpectNoticeStandsOver(About());
    EXPECT_EQ(run_.backend.Active(), &About()) << "the notice took nothing from the new window";
}

TEST_F(Popups, TheNoticeWaitsUnseenWhileNoWindowCanHoldItAndIsHeardAgainWhenItComes) {
    About().Show();
    Main().Hide();  // halfway through a swap, the other way round
    ExpectNoticeStandsOver(About());
    About().Hide();
    ExpectNoticeWaits();
    run_.backend.ClearLog();
    Main().Show();
    ExpectNoticeStandsOver(Main());
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::ranges::find(log, "readers hear: alert Form3"), log.end())
        << "readers hear the notice as it appears, not while it waits";
}

TEST_F(Popups, ANoticeHiddenWhileItWaitsStaysHidden) {
    Main().Hide();
    ExpectNoticeWaits();
    Notice().Hide();
    EXPECT_FALSE(Notice().Waiting());
    Main().Show();
    EXPECT_FALSE(Notice().Visible());
    EXPECT_FALSE(run_.backend.Shows(Notice()));
}

TEST_F(Popups, TheNoticeKeepsItsOffsetFromWhereverThePlatformPutItsWindow) {
    // The compositor places the main window where it likes and tells nobody.
    run_.backend.MoveWindow(Main(), {40, 30});
    RecordingBackend::Click(Main(), kForm1Logo);
    About().Hide();
    Main().Show();
    const forms::Point place = run_.backend.HostOf(Notice())->Place();
    EXPECT_EQ(place.x - 40, Notice().Position().x - Main().Position().x);
    EXPECT_EQ(place.y - 30, Notice().Position().y - Main().Position().y);
}

TEST_F(Popups, InputToAWaitingNoticeClicksNothing) {
    Main().Hide();
    const forms::Rect text = Notice().Layout().controls[Notice().ControlIndex("Label1")].rect;
    RecordingBackend::Click(Notice(), {text.left + 2, text.top + 2});
    Main().Show();
    ExpectNoticeStandsOver(Main());
}

TEST(WindowsThatPlaceThemselves, TheNoticeStandsOnItsOwnThroughTheSwap) {
    ProgramRun run("05-21-1999");
    run.program.StartUp();
    run.backend.ClearLog();
    RecordingBackend::Click(run.program.Form1(), kForm1Logo);
    EXPECT_EQ(std::ranges::count(run.backend.Log(), "hide Form3"), 0);
    EXPECT_TRUE(run.program.Form3().Visible());
    EXPECT_EQ(run.program.Form3().StandsOver(), nullptr);
}

}  // namespace
