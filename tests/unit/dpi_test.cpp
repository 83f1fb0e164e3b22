// The same windows on a 144 DPI screen: every position, size and font grows by half.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramRun;
using testsupport::RecordingBackend;

forms::Rect RectOf(const forms::Form& form, std::string_view name) {
    return form.Layout().controls[form.ControlIndex(name)].rect;
}

TEST(At144Dpi, TheMainWindowScalesAndStaysCentred) {
    ProgramRun run("10-10-1998", 144, {1920, 1080});
    run.program.StartUp();
    const ui::Form1& main = run.program.Form1();
    EXPECT_EQ(main.Layout().clientSize, (forms::Size{671, 330}));
    EXPECT_EQ(main.Position(), (forms::Point{624, 375}));
    EXPECT_EQ(RectOf(main, ui::Form1::kEndButton), (forms::Rect{648, 0, 26, 26}));
    EXPECT_EQ(RectOf(main, "Image2"), (forms::Rect{-12, 0, 726, 369}));
    const forms::ControlLayout& logo = main.Layout().controls[main.ControlIndex(ui::Form1::kLogo)];
    EXPECT_EQ(logo.rect, (forms::Rect{588, 216, 78, 108}));
    EXPECT_EQ(logo.frameWidth, 2);
    EXPECT_EQ(logo.pictureRect, (forms::Rect{590, 218, 74, 104}));
    const forms::ControlLayout& count =
        main.Layout().controls[main.ControlIndex(ui::Form1::kCount)];
    EXPECT_EQ(count.font.pixelHeight, 40);  // 20.25 points: 40.5 pixels, a half rounding down
    EXPECT_EQ(count.rect.left, 240);
    EXPECT_EQ(count.rect.top, 48);
}

TEST(At144Dpi, TheAboutWindowAndTheNoticeScaleToo) {
    ProgramRun run("05-21-1999", 144, {1920, 1080});
    run.program.StartUp();
    const ui::Form3& notice = run.program.Form3();
    EXPECT_EQ(notice.Position(), (forms::Point{450, 105}));
    EXPECT_EQ(notice.Layout().clientSize, (forms::Size{314, 188}));
    RecordingBackend::Click(run.program.Form1(), {620, 250});  // the logo
    const ui::Form2& about = run.program.Form2();
    ASSERT_TRUE(about.Visible());
    EXPECT_EQ(about.Layout().clientSize, (forms::Size{677, 348}));
    EXPECT_EQ(about.Position(), (forms::Point{621, 366}));
    EXPECT_EQ(RectOf(about, "Line1"), (forms::Rect{300, 132, 372, 1}));
    EXPECT_EQ(RectOf(about, ui::Form2::kBanner), (forms::Rect{408, 168, 120, 101}));
}

// A window whose monitor's DPI changes is laid out again exactly as if it had
// been built at the new DPI; a centred window keeps its centre, the notice its
// place, scaled.
TEST(DpiChange, LaysTheWindowOutAgainAndKeepsItsPlace) {
    ProgramRun run("05-21-1999", 96, {1920, 1080});
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    ui::Form3& notice = run.program.Form3();
    const forms::WindowLayout at96 = main.Layout();
    const forms::Point centre{main.Position().x + at96.clientSize.width / 2,
                              main.Position().y + at96.clientSize.height / 2};
    ProgramRun fresh("05-21-1999", 144, {1920, 1080});
    fresh.program.StartUp();

    run.backend.ClearLog();
    main.DpiChanged(144);
    notice.DpiChanged(144);
    EXPECT_EQ(main.Layout(), fresh.program.Form1().Layout());
    EXPECT_EQ(notice.Layout(), fresh.program.Form3().Layout());
    EXPECT_EQ(main.Position(), (forms::Point{centre.x - 671 / 2, centre.y - 330 / 2}));
    EXPECT_EQ(main.Position(), fresh.program.Form1().Position()) << "centred, as if built so";
    EXPECT_EQ(notice.Position(), fresh.program.Form3().Position());
    const std::vector<std::string>& log = run.backend.Log();
    EXPECT_EQ(log.front(), "lay out Form1 at 624,375 671x330");
    EXPECT_NE(std::find(log.begin(), log.end(), "readers hear: place of Form1 Label7"), log.end());

    main.DpiChanged(96);
    EXPECT_EQ(main.Layout(), at96);
}

// A window made on a monitor of another DPI than the one the program started with
// is laid out for that monitor as it gets its window, once, before it shows.
TEST(DpiChange, AWindowMadeOnAMonitorOfAnotherDpiIsLaidOutForIt) {
    ProgramRun run("10-10-1998", 96, {1920, 1080});
    run.backend.SetWindowDpi(144);
    run.program.StartUp();
    ProgramRun fresh("10-10-1998", 144, {1920, 1080});
    fresh.program.StartUp();
    EXPECT_EQ(run.program.Form1().Layout(), fresh.program.Form1().Layout());
    EXPECT_EQ(run.program.Form1().Position(), fresh.program.Form1().Position());
    const std::vector<std::string>& log = run.backend.Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& entry) { return entry.starts_with("lay out"); }),
              1);
}

// Moved by the system to another monitor, a centred window keeps the centre it
// has there, not the one it was given: otherwise it would jump back to the
// monitor it left, and change its DPI again.
TEST(DpiChange, ACentredWindowMovedElsewhereKeepsItsNewCentre) {
    ProgramRun run("10-10-1998", 96, {1920, 1080});
    run.program.StartUp();
    ui::Form1& main = run.program.Form1();
    main.Moved({2200, 100});  // 447 x 220 at 96 DPI: its centre at 2423, 210
    main.DpiChanged(144);
    EXPECT_EQ(main.Position(), (forms::Point{2423 - 671 / 2, 210 - 330 / 2}));
}

}  // namespace
