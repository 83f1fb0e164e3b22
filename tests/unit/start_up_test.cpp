// Start-up: the main window is created hidden, counts the days while hidden, and
// only then shows itself, centred; on the premiere day the notice comes up too.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/date_text.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramRun;

// Keeps the strings of the text steps in drawing order and skips every other kind of step. Each
// text stays a separate element, so callers compare whole strings: looking for "000" does not
// match a longer text that merely contains it.
std::vector<std::string> TextsOf(const forms::DrawList& list) {
    std::vector<std::string> texts;
    for (const forms::DrawStep& step : list.steps) {
        if (const auto* text = std::get_if<forms::TextStep>(&step)) {
            texts.push_back(text->text);
        }
    }
    return texts;
}

// From 10 October 1998 to 21 May 1999 is 21 + 30 + 31 + 31 + 28 + 31 + 30 + 21 = 223 days, the
// count expected below.
TEST(StartUp, BuildsHiddenCountsThenShowsTheMainWindowCentred) {
    ProgramRun run("10-10-1998");
    run.program.StartUp();
    const std::vector<std::string> expected{
        "create Form1 at 288,274",  // hidden
        "repaint Form1",            // the count replaces the design's placeholder
        // and a screen reader hears of it
        "readers hear: name of Form1 Label7",
        "readers hear: description of Form1",
        "move Form1 to 288,274",
        "show Form1",
    };
    // The whole log is compared, so an extra, missing or reordered call fails the test, including
    // a repaint that comes only after the show.
    EXPECT_EQ(run.backend.Log(), expected);
    EXPECT_EQ(run.program.Form1().Text(ui::Form1::kCount), "223");
    EXPECT_TRUE(run.program.Form1().Visible());
    EXPECT_FALSE(run.program.HasForm2());
    EXPECT_FALSE(run.program.HasForm3());
    EXPECT_EQ(run.dateReads, 1);
}

TEST(StartUp, TheFirstFrameShowsTheCountNeverThePlaceholder) {
    ProgramRun run("01-01-2000");
    run.program.StartUp();
    // Must be an ASSERT: front() on an empty list is undefined, so the test has to stop here if no
    // frame was shown.
    ASSERT_FALSE(run.backend.ShownFrames().empty());
    const auto& first = run.backend.ShownFrames().front();
    EXPECT_EQ(first.window, "Form1");
    const std::vector<std::string> texts = TextsOf(first.frame);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "36300"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "000"), texts.end());
}

// One start-up date, the count the main window must then show, and whether the premiere counts as
// come, which also decides whether Form3 exists.
struct NoticeCase {
    const char* date;
    const char* count;
    bool notice;
};

// GoogleTest finds this by argument-dependent lookup and names the failing case by its date
// instead of dumping the struct's bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.date;
}

class NoticeAtStartUp : public testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeAtStartUp, ComesUpOnceThePremiereHasCome) {
    ProgramRun run(GetParam().date);
    run.program.StartUp();
    EXPECT_EQ(run.program.Form1().Text(ui::Form1::kCount), GetParam().count);
    EXPECT_EQ(run.program.Form1().PremiereHasCome(), GetParam().notice);
    // HasForm3() is asked before Form3() is touched, because Form3() creates the window when there
    // is none.
    EXPECT_EQ(run.program.HasForm3(), GetParam().notice);
    const std::vector<std::string>& log = run.backend.Log();
    if (GetParam().notice) {
        // After the main window, at its own fixed place, never moved to the centre.
        const std::vector<std::string> tail(log.end() - 4, log.end());
        // It leaves the keyboard with the main window, and readers announce it.
        EXPECT_EQ(tail, (std::vector<std::string>{"show Form1", "create Form3 at 300,70",
                                                  "show Form3 without activating",
                                                  "readers hear: alert Form3"}));
        EXPECT_TRUE(run.program.Form3().Visible());
        EXPECT_TRUE(run.program.Form1().Visible());
    } else {
        EXPECT_EQ(log.back(), "show Form1");
    }
}

// The notice goes with a count of zero or less. 31 December is 224 days past the premiere, so
// "-224" brings it up; 01-01-2000 gives a positive count, so it stays away although the date is
// later.
INSTANTIATE_TEST_SUITE_P(Dates, NoticeAtStartUp,
                         testing::Values(NoticeCase{"05-20-1999", "1", false},
                                         NoticeCase{"05-21-1999", "0", true},
                                         NoticeCase{"05-22-1999", "-1", true},
                                         NoticeCase{"12-31-1999", "-224", true},
                                         NoticeCase{"01-01-2000", "36300", false}),
                         [](const testing::TestParamInfo<NoticeCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so 05-20-1999 becomes On_05_20_1999.
                             std::string name = info.param.date;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return "On_" + name;
                         });

TEST(Failure, AnErrorAtStartUpIsReportedAndEndsTheRunWithCode1) {
    ProgramRun run;
    run.backend.FailToCreate("Form1");
    EXPECT_EQ(run.program.Run(), 1);
    EXPECT_EQ(run.backend.Log(), (std::vector<std::string>{"error could not create Form1"}));
    // The window is created before the date is read, so a failed creation leaves the date unread.
    EXPECT_EQ(run.dateReads, 0);
}

TEST(Failure, ADateThatCannotBeReadIsReportedAndNeverCounted) {
    testsupport::RecordingBackend backend;
    // The program is built directly here so that its date source can be one that fails. The
    // failure surfaces only when the source is called, after Form1 has been created.
    app::Program program(backend, [] { return app::TodayText(std::nullopt); });
    EXPECT_EQ(program.Run(), 1);
    // The main window was made hidden to read the date, and never shown.
    EXPECT_EQ(backend.Log(),
              (std::vector<std::string>{"create Form1 at 288,274",
                                        "error today's date could not be read from the system"}));
}

TEST(Failure, RunningOutOfMemoryIsReportedInWords) {
    testsupport::RecordingBackend backend;
    // The return type is written out because a lambda that only throws would otherwise be deduced
    // to return void, which cannot serve as a source of date text.
    app::Program program(backend, []() -> std::string { throw std::bad_alloc(); });
    EXPECT_EQ(program.Run(), 1);
    EXPECT_EQ(backend.Log(),
              (std::vector<std::string>{"create Form1 at 288,274", "error out of memory"}));
}

TEST(Failure, AWindowThatCannotBeMadeLeavesItsSlotEmpty) {
    // The premiere date matters: on a day without the notice, start-up would not create Form3 and
    // nothing would throw.
    ProgramRun run("05-21-1999");
    run.backend.FailToCreate("Form3");
    // StartUp() is called rather than Run(), which would turn the exception into an error report
    // and exit code 1.
    EXPECT_THROW(run.program.StartUp(), std::runtime_error);
    EXPECT_FALSE(run.program.HasForm3());
    // The main window was shown before Form3 was attempted, and the failure does not take it down.
    EXPECT_TRUE(run.program.Form1().Visible());
    // The next use tries again from the start, with no half-made window in the way.
    run.backend.FailToCreate("");
    // Cleared so that the comparison below covers the retry alone.
    run.backend.ClearLog();
    run.program.Form3().Show();
    EXPECT_EQ(run.backend.Log(),
              (std::vector<std::string>{"create Form3 at 300,70", "show Form3 without activating",
                                        "readers hear: alert Form3"}));
}

}  // namespace
