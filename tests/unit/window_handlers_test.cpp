// The window classes' handlers, each window given a stand-in for the program: they
// reach only the program they were given, for the date, the other windows and the
// end. This runs without app/, which the link of these tests keeps out.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/bindings.h"
#include "tests/support/recording_backend.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/program_interface.h"

namespace {

using testsupport::ProgramEnded;
using testsupport::RecordingBackend;

// A program that makes its three windows at once on a recording backend, each
// given this program, and counts the reads of its date.
class StandInProgram final : public ui::Program {
public:
    explicit StandInProgram(std::string today) : today_(std::move(today)) {
        Make(form1_);
        Make(form2_);
        Make(form3_);
        backend_.ClearLog();
    }

    ui::Form1& Form1() override { return form1_; }
    ui::Form2& Form2() override { return form2_; }
    ui::Form3& Form3() override { return form3_; }
    [[noreturn]] void End() override { backend_.EndNow(); }
    std::string TodayDateText() const override {
        ++dateReads_;
        return today_;
    }

    // What the windows did since they were made: shows, hides and the end, in order.
    std::vector<std::string> Effect() const {
        std::vector<std::string> effect;
        for (const std::string& entry : backend_.Log()) {
            if (entry.starts_with("show") || entry.starts_with("hide") || entry == "end") {
                effect.push_back(entry);
            }
        }
        return effect;
    }
    int DateReads() const { return dateReads_; }

private:
    void Make(forms::Form& form) {
        form.Build(backend_);
        form.Attach(backend_.CreateHost(form));
        form.Raise(forms::kFormSource, forms::Event::Load);
    }

    RecordingBackend backend_;
    std::string today_;
    mutable int dateReads_ = 0;
    ui::Form1 form1_{*this};
    ui::Form2 form2_{*this};
    ui::Form3 form3_{*this};
};

struct LoadCase {
    const char* date;
    const char* count;
    bool premiereHasCome;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.date;
}

class MainWindowLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(MainWindowLoad, CountsFromTheDateItsProgramReads) {
    StandInProgram program(GetParam().date);
    EXPECT_EQ(program.DateReads(), 1);
    EXPECT_EQ(program.Form1().Text(ui::Form1::kCount), GetParam().count);
    EXPECT_EQ(program.Form1().PremiereHasCome(), GetParam().premiereHasCome);
}

INSTANTIATE_TEST_SUITE_P(Dates, MainWindowLoad,
                         testing::Values(LoadCase{"10-10-1998", "223", false},
                                         LoadCase{"05-21-1999", "0", true},
                                         LoadCase{"01-01-2000", "36300", false}));

enum class Window { Main, About, Notice };

struct HandlerCase {
    const char* name;
    Window window;
    std::string_view source;  // a control, or the window's own forms::kFormSource
    bool closeRequest;        // the system asks to close the window instead of a click
    std::vector<std::string> effect;
};

void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.name;
}

forms::Form& WindowOf(StandInProgram& program, Window window) {
    switch (window) {
        case Window::Main:
            return program.Form1();
        case Window::About:
            return program.Form2();
        case Window::Notice:
            return program.Form3();
    }
    throw std::invalid_argument("no such window");
}

void Act(forms::Form& form, const HandlerCase& c) {
    try {
        if (c.closeRequest) {
            form.CloseRequested();
        } else {
            form.Raise(c.source, forms::Event::Click);
        }
    } catch (const ProgramEnded&) {
    }
}

class Handlers : public testing::TestWithParam<HandlerCase> {};

// Two programs side by side: a window's handler acts on its own program's windows
// and never on the other's.
TEST_P(Handlers, ActOnlyOnTheProgramTheirWindowWasGiven) {
    StandInProgram program("10-10-1998");
    StandInProgram other("10-10-1998");
    Act(WindowOf(program, GetParam().window), GetParam());
    EXPECT_EQ(program.Effect(), GetParam().effect);
    EXPECT_EQ(other.Effect(), std::vector<std::string>{});
}

const std::vector<std::string> kEnd{"end"};
const std::vector<std::string> kToAbout{"hide Form1", "show Form2"};
const std::vector<std::string> kToMain{"hide Form2", "show Form1"};

INSTANTIATE_TEST_SUITE_P(
    Windows, Handlers,
    testing::Values(
        HandlerCase{"Form1_Command1", Window::Main, ui::Form1::kEndButton, false, kEnd},
        HandlerCase{"Form1_Image1", Window::Main, ui::Form1::kLogo, false, kToAbout},
        HandlerCase{"Form1_Close", Window::Main, forms::kFormSource, true, kEnd},
        HandlerCase{"Form2_Form", Window::About, forms::kFormSource, false, kToMain},
        HandlerCase{"Form2_Image1", Window::About, ui::Form2::kLogo, false, kToMain},
        HandlerCase{"Form2_Image2", Window::About, ui::Form2::kBanner, false, kToMain},
        HandlerCase{"Form2_Label1", Window::About, ui::Form2::kWebAddress, false, kToMain},
        HandlerCase{"Form2_Label2", Window::About, ui::Form2::kEmailAddress, false, kToMain},
        HandlerCase{"Form2_Close", Window::About, forms::kFormSource, true, kEnd},
        HandlerCase{"Form3_Label1", Window::Notice, ui::Form3::kNotice, false, {"hide Form3"}},
        HandlerCase{"Form3_Close", Window::Notice, forms::kFormSource, true, {"hide Form3"}}),
    [](const testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

}  // namespace
