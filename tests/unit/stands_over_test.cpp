// Which window the notice stands over, where a platform shows a window that never
// takes the keyboard only as part of another (Wayland's popups).
#include "forms/stands_over.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/program_run.h"

namespace {

using forms::WindowToStandOver;
using testsupport::ProgramRun;
using testsupport::RecordingBackend;

constexpr forms::Point kForm1Logo{410, 180};  // client point at 96 DPI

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
    EXPECT_EQ(WindowToStandOver(Notice(), Windows()), &Main());
    RecordingBackend::Click(Main(), kForm1Logo);
    ASSERT_TRUE(About().Visible());
    EXPECT_EQ(WindowToStandOver(Notice(), Windows()), &About());
    // Halfway back: neither shows, and the notice waits for the next.
    About().Hide();
    EXPECT_EQ(WindowToStandOver(Notice(), Windows()), nullptr);
    Main().Show();
    EXPECT_EQ(WindowToStandOver(Notice(), Windows()), &Main());
}

TEST_F(StandsOver, AWindowThatTakesTheKeyboardStandsOnItsOwn) {
    RecordingBackend::Click(Main(), kForm1Logo);
    Main().Show();  // both shown, and the notice too
    EXPECT_EQ(WindowToStandOver(Main(), Windows()), nullptr);
    EXPECT_EQ(WindowToStandOver(About(), Windows()), nullptr);
}

TEST_F(StandsOver, TheNoticeNeverStandsOverItself) {
    const std::array<const forms::Form*, 1> alone{&Notice()};
    EXPECT_EQ(WindowToStandOver(Notice(), alone), nullptr);
}

}  // namespace
