// The whole program, its three windows as it runs them, through long random runs of
// what a user and the platform can do, on a platform that calls the forms back as
// Win32 and Qt do. After every step the windows must agree with a small model of
// the program kept here, and with the platform's own account of them. A failing
// run is printed with its seed, shrunk to the shortest sequence that still fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "forms/layout.h"
#include "forms/reader_access.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::Monitor;
using testsupport::ProgramEnded;
using testsupport::ProgramRun;

enum class Act {
    Click,          // press and release on the same point of a window
    Drag,           // press on one point, release on another, maybe outside
    Key,            // a key to the window with the keyboard, or posted to another
    Close,          // the system asks a window to close
    Deactivate,     // another program takes the keyboard
    Activate,       // the user clicks a window's frame or taskbar button
    MonitorDpi,     // a monitor's scale changes
    MoveWindow,     // the system moves a window to a monitor
    ReaderRunning,  // a screen reader starts or stops
    ReadersArrive,  // readers start listening to the program
    ReaderAsks,     // a reader reads a window and asks what is at a point
    ReaderActs,     // a reader asks for an element's default action
    LoopTurn,       // the event loop runs what was posted to it
    LateNews,       // the platform's news of activation reaches a window hidden since
    Press,          // the mouse button goes down on a window, and stays down
    Release,        // and comes up, where the window that took the press gets it
};

// Plain random numbers, brought into range by a modulo where they are used. No value is invalid,
// so a step keeps working when the steps before it are taken away.
struct Step {
    Act act;
    std::uint32_t window;  // 0, 1, 2: the main window, the about window, the notice
    std::uint32_t a;       // which control, point, key, monitor or DPI
    std::uint32_t b;       // a second point, or a variant
};

std::string_view NameOf(Act act) {
    constexpr std::string_view kNames[] = {
        "click",          "drag",           "key",         "close",
        "deactivate",     "activate",       "monitor DPI", "move window",
        "reader running", "readers arrive", "reader asks", "reader acts",
        "loop turn",      "late news",      "press",       "release"};
    return kNames[static_cast<int>(act)];
}

// Windows count from 1 here, to match the form classes: window 1 prints as Form2. The two other
// numbers are printed raw, and the modulos in Run::Act tell what they chose.
std::string Describe(const Step& step) {
    std::ostringstream text;
    text << NameOf(step.act) << " Form" << step.window % 3 + 1 << " a=" << step.a
         << " b=" << step.b;
    return text.str();
}

// How often each act comes, out of the sum.
constexpr struct {
    Act act;
    // A share of the sum and not a percentage. The weights add up to 99, so a click comes about 24
    // times in 99.
    std::uint32_t weight;
} kWeights[] = {
    {Act::Click, 24},        {Act::Drag, 5},          {Act::Key, 14},       {Act::Close, 2},
    {Act::Deactivate, 6},    {Act::Activate, 8},      {Act::MonitorDpi, 6}, {Act::MoveWindow, 5},
    {Act::ReaderRunning, 4}, {Act::ReadersArrive, 3}, {Act::ReaderAsks, 6}, {Act::ReaderActs, 7},
    {Act::LoopTurn, 6},      {Act::LateNews, 3},      {Act::Press, 8},      {Act::Release, 8}};

// The same seed gives the same steps with any standard library: the output of mt19937 is fixed by
// the standard, and a plain modulo is used where the library's distributions could differ.
std::vector<Step> RandomSteps(std::uint32_t seed, std::size_t count) {
    std::mt19937 engine(seed);
    const auto random = [&engine] { return static_cast<std::uint32_t>(engine()); };
    std::uint32_t total = 0;
    for (const auto& entry : kWeights) {
        total += entry.weight;
    }
    std::vector<Step> steps;
    for (std::size_t i = 0; i < count; ++i) {
        // Walks the weights, taking each off until the pick falls inside one. A pick of 30 loses
        // 24 for Click and 5 for Drag, and the 1 that is left is below Key's 14, so the act is a
        // key.
        std::uint32_t pick = random() % total;
        Act act = Act::LoopTurn;
        for (const auto& entry : kWeights) {
            if (pick < entry.weight) {
                act = entry.act;
                break;
            }
            pick -= entry.weight;
        }
        // The numbers are drawn in a fixed order: act, window, a, b. Another order or an extra
        // draw would give each seed a different sequence, and a seed noted from an earlier failure
        // would no longer reproduce it.
        const std::uint32_t window = random() % 3;
        const std::uint32_t a = random();
        steps.push_back({act, window, a, random()});
    }
    return steps;
}

// A day the program may start on: mostly around the premiere and its day itself,
// the rest anywhere from 1990 to 2099, 29 February included.
std::string RandomDate(std::uint32_t seed) {
    std::mt19937 engine(seed * 2654435761u);
    using namespace std::chrono;
    const sys_days premiere = 1999y / May / 21;
    sys_days day;
    switch (engine() % 4) {
        case 0:
            day = premiere + days(static_cast<int>(engine() % 5) - 2);
            break;
        case 1:
            day = premiere - days(static_cast<int>(engine() % 400));
            break;
        default:
            day = sys_days(1990y / January / 1) + days(static_cast<int>(engine() % 40177));
    }
    const year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return text;
}

// The count for a date, by the standard library's calendar: the program reads only
// the year's last two digits, so the days from that day to 21 May 1999 in the
// years 2000 to 2099, whose leap years are those of every other century's (2000's
// of those divisible by 400).
std::string ExpectedCount(std::string_view date) {
    using namespace std::chrono;
    const auto number = [&](std::size_t at, std::size_t length) {
        return std::stoi(std::string(date.substr(at, length)));
    };
    const int twoDigits = number(date.size() - 2, 2);
    const sys_days day = year(2000 + twoDigits) / month(static_cast<unsigned>(number(0, 2))) /
                         static_cast<unsigned>(number(3, 2));
    const sys_days premiere = 2099y / May / 21;
    return std::to_string((premiere - day).count());
}

constexpr int kDpis[] = {96, 120, 144, 168, 192, 240};
// The primary monitor, the screen the engine is told of (ProgramRun's), a larger
// one to its right and a smaller one to its left.
const std::vector<Monitor> kMonitors = {
    {{0, 0, 1024, 768}, 96}, {{1024, 0, 1280, 1024}, 96}, {{-800, 0, 800, 600}, 96}};

// What the program is meant to be doing, kept apart from the engine.
struct Model {
    bool main = true;
    bool about = false;
    bool notice = false;
    int active = 0;  // 0 the main window, 1 the about window, -1 none of the program's
    bool readerRunning = false;
    bool readersListen = true;  // the platform's bridge to readers is up
    bool ended = false;
    std::vector<std::pair<int, std::optional<std::size_t>>> posted;  // readers' actions
    // The press that a release on the same taker makes a click: gone when its
    // window hides or, if it took the activation, loses it.
    struct Press {
        int window;
        std::optional<std::size_t> taker;
        bool activated;
    };
    std::optional<Press> press;
};

class Run {
public:
    Run(std::string_view date, bool popups, bool qtTiming, std::uint32_t seed)
        : run_(std::string(date)), popups_(popups), date_(date) {
        run_.backend.SetCallsBack(true);
        run_.backend.SetQtTiming(qtTiming);
        run_.backend.SetOptionalNewsAtRandom(seed);
        run_.backend.SetNewActivationFirst(seed % 2 == 1);
        run_.backend.SetPopupsOnlyOverAnother(popups);
        run_.backend.SetMonitors(kMonitors);
        run_.program.StartUp();
        count_ = ExpectedCount(date);
        // The notice comes up from the premiere's day on: a count of 0 or less.
        model_.notice = count_ == "0" || count_.front() == '-';
        if (run_.program.Form1().PremiereHasCome() != model_.notice) {
            throw std::logic_error("the notice came up on the wrong day");
        }
    }

    bool Ended() const { return model_.ended; }
    const std::vector<std::string>& Log() const { return run_.backend.Log(); }

    // Carries the step out and says what went wrong, if anything did.
    std::optional<std::string> Apply(const Step& step) {
        const std::size_t logged = run_.backend.Log().size();
        const int activeBefore = ActiveShown();
        try {
            Act(step);
            if (const auto& press = model_.press;
                press && (!ModelShows(press->window) ||
                          (press->activated && model_.active != press->window))) {
                model_.press.reset();
            }
            NoteWhatReadersMiss(logged, activeBefore);
        } catch (const ProgramEnded&) {
            if (!model_.ended) {
                return "the program ended, the model did not";
            }
        } catch (const std::exception& error) {
            return std::string("threw: ") + error.what();
        }
        if (run_.backend.Ended() != model_.ended) {
            return model_.ended ? "the model ended, the program did not"
                                : "the program ended, the model did not";
        }
        if (std::optional<std::string> wrong = CheckSwaps(logged)) {
            return wrong;
        }
        if (std::optional<std::string> wrong = CheckCentres(step, logged)) {
            return wrong;
        }
        return Check();
    }

private:
    forms::Form* Window(std::uint32_t which) {
        switch (which % 3) {
            case 0:
                return &run_.program.Form1();
            case 1:
                return run_.program.HasForm2() ? &run_.program.Form2() : nullptr;
            default:
                return run_.program.HasForm3() ? &run_.program.Form3() : nullptr;
        }
    }
    int IndexOf(const forms::Form* form) {
        for (std::uint32_t i = 0; i < 3; ++i) {
            if (form != nullptr && Window(i) == form) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The window the model has active, if it shows; -1 for none.
    int ActiveShown() const {
        return model_.active >= 0 && ModelShows(model_.active) ? model_.active : -1;
    }

    // What readers not listening miss, by what the platform showed and hid in the
    // step's account from entry `from` on and by the model's activation: a window
    // shown while they did not listen, and its activation; forgotten when it hides or
    // loses the activation.
    void NoteWhatReadersMiss(std::size_t from, int activeBefore) {
        const auto& log = run_.backend.Log();
        std::array<bool, 3> shown{};
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::string_view entry = log[i];
            const auto window = [&] { return static_cast<std::size_t>(entry[9] - '1'); };
            if (entry.starts_with("show Form")) {
                shown.at(window()) = true;
                Missed& missed = missed_.at(window());
                missed.shown = !model_.readersListen;
                if (entry.find(" without activating") == std::string_view::npos) {
                    missed.activation = !model_.readersListen;
                }
            } else if (entry.starts_with("hide Form")) {
                missed_.at(window()) = {};
            }
        }
        const int activeNow = ActiveShown();
        for (std::size_t i = 0; i < missed_.size(); ++i) {
            if (static_cast<int>(i) != activeNow) {
                missed_[i].activation = false;
            }
        }
        if (activeNow >= 0 && activeNow != activeBefore &&
            !shown.at(static_cast<std::size_t>(activeNow))) {
            missed_.at(static_cast<std::size_t>(activeNow)).activation = !model_.readersListen;
        }
    }

    // Readers arriving hear of each window what they missed, no more and no less:
    // the entries from `from` on.
    std::optional<std::string> CheckWhatReadersHear(std::size_t from) const {
        const auto& log = run_.backend.Log();
        for (std::size_t i = 0; i < missed_.size(); ++i) {
            const int window = static_cast<int>(i);
            const std::string name = "Form" + std::to_string(i + 1);
            const bool shows = ModelShows(window);
            const auto heard = [&](const std::string& what) {
                return std::count_if(log.begin() + static_cast<long>(from), log.end(),
                                     [&](const std::string& entry) {
                                         return entry == what || entry.starts_with(what + " ");
                                     });
            };
            const long shown = heard("readers hear: shown " + name);
            const long activated = heard("readers hear: active, focus on " + name);
            if (shown != (missed_[i].shown && shows ? 1 : 0)) {
                return "readers arriving heard " + name + " shown " + std::to_string(shown) +
                       " times; they missed it " + (missed_[i].shown && shows ? "once" : "never");
            }
            if (activated != (missed_[i].activation && shows && model_.active == window ? 1 : 0)) {
                return "readers arriving heard " + name + " activated " +
                       std::to_string(activated) + " times, against what they missed";
            }
        }
        return std::nullopt;
    }

    bool ModelShows(int window) const {
        switch (window) {
            case 0:
                return model_.main;
            case 1:
                return model_.about;
            default:
                // A popup is seen only while a window it can stand over shows.
                return model_.notice && (!popups_ || model_.main || model_.about);
        }
    }

    // The control a click at the point reaches: the first of the design (the top of
    // the stacking order) whose rectangle holds it, lines aside; none for the window.
    static std::optional<std::size_t> TakerAt(const forms::Form& form, forms::Point point) {
        // The design and the layout list the controls in the same order, so one index serves both.
        // The kind comes from the design and the rectangle, in the window's current scale, from
        // the layout.
        const auto& controls = form.Design().controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (!std::holds_alternative<forms::LineDesign>(controls[i].kind) &&
                form.Layout().controls[i].rect.Contains(point)) {
                return i;
            }
        }
        return std::nullopt;
    }
    static bool Inside(const forms::Form& form, forms::Point point) {
        const forms::Size size = form.Layout().clientSize;
        return forms::Rect{0, 0, size.width, size.height}.Contains(point);
    }
    // A point of the window: a control's centre, a corner of one, anywhere, or
    // just outside.
    static forms::Point PointOf(const forms::Form& form, std::uint32_t pick) {
        // One number chooses both the control and the kind of point. A pick of 70 gives 70 / 64 =
        // 1, a control's corner; 130 gives 2, the point (130, 18) in a window large enough; 200
        // gives 3 and, being even, the point just past the lower right corner. The window needs at
        // least one control and a size above zero, or the modulos would divide by zero.
        const auto& controls = form.Layout().controls;
        const forms::Size size = form.Layout().clientSize;
        const forms::Rect rect = controls[pick % controls.size()].rect;
        switch ((pick / 64) % 4) {
            case 0:
                return {rect.left + rect.width / 2, rect.top + rect.height / 2};
            case 1:
                return {rect.left, rect.top};
            case 2:
                return {static_cast<int>(pick % static_cast<std::uint32_t>(size.width)),
                        static_cast<int>((pick / 7) % static_cast<std::uint32_t>(size.height))};
            default:
                return pick % 2 ? forms::Point{-1, 3} : forms::Point{size.width, size.height};
        }
    }

    // The main and the about window change places. The one that hides loses its
    // press, and so does a popup, which hides over the one and shows over the other
    // (within one step: a posted swap and a swap back leave no trace at its end).
    void ModelSwap(bool toAbout) {
        model_.main = !toAbout;
        model_.about = toAbout;
        model_.active = toAbout ? 1 : 0;
        const int hiding = toAbout ? 0 : 1;
        if (model_.press &&
            (model_.press->window == hiding || (popups_ && model_.press->window == 2))) {
            model_.press.reset();
        }
    }

    // What a click on the taker does, by the program's handlers.
    void ModelClick(int window, const forms::Form& form, std::optional<std::size_t> taker) {
        const std::string_view name =
            taker ? std::string_view(form.Design().controls[*taker].name) : std::string_view();
        switch (window) {
            case 0:
                if (name == ui::Form1::kEndButton) {
                    model_.ended = true;
                } else if (name == ui::Form1::kLogo) {
                    ModelSwap(true);
                }
                break;
            case 1:
                if (!taker || name == ui::Form2::kLogo || name == ui::Form2::kBanner ||
                    name == ui::Form2::kWebAddress || name == ui::Form2::kEmailAddress) {
                    ModelSwap(false);
                }
                break;
            default:
                if (name == ui::Form3::kNotice) {
                    model_.notice = false;
                }
                break;
        }
    }
    bool ModelHandles(int window, const forms::Form& form, std::optional<std::size_t> control) {
        const std::string_view name =
            control ? std::string_view(form.Design().controls[*control].name) : std::string_view();
        switch (window) {
            case 0:
                return name == ui::Form1::kEndButton || name == ui::Form1::kLogo;
            case 1:
                return !control || name == ui::Form2::kLogo || name == ui::Form2::kBanner ||
                       name == ui::Form2::kWebAddress || name == ui::Form2::kEmailAddress;
            default:
                return name == ui::Form3::kNotice;
        }
    }

    void Act(const Step& step) {
        auto& backend = run_.backend;
        forms::Form* form = Window(step.window);
        const int window = static_cast<int>(step.window % 3);
        switch (step.act) {
            case Act::Click:
            case Act::Drag: {
                if (form == nullptr || !backend.Shows(*form) || buttonDown_) {
                    return;  // nothing there to click, or the button is down already
                }
                const forms::Point down = PointOf(*form, step.a);
                if (!Inside(*form, down)) {
                    return;  // a press outside is another window's
                }
                const forms::Point up = step.act == Act::Drag ? PointOf(*form, step.b) : down;
                // The press activates a window that takes the keyboard.
                if (form->Design().activateOnShow) {
                    model_.active = window;
                }
                const bool clicks = Inside(*form, up) && TakerAt(*form, down) == TakerAt(*form, up);
                backend.Activate(*form);
                const std::optional<std::size_t> taker = TakerAt(*form, down);
                if (clicks) {
                    ModelClick(window, *form, taker);
                }
                form->MouseDown(down);
                form->MouseUp(up);
                return;
            }
            case Act::Press: {
                if (form == nullptr || !backend.Shows(*form) || buttonDown_) {
                    return;
                }
                const forms::Point down = PointOf(*form, step.a);
                if (!Inside(*form, down)) {
                    return;
                }
                const bool activates = form->Design().activateOnShow;
                if (activates) {
                    model_.active = window;
                }
                backend.Activate(*form);
                model_.press = Model::Press{window, TakerAt(*form, down), activates};
                buttonDown_ = window;
                form->MouseDown(down);
                return;
            }
            case Act::Release: {
                if (!buttonDown_) {
                    return;
                }
                // The window that took the press takes the release, shown or not.
                const int at = *std::exchange(buttonDown_, std::nullopt);
                forms::Form* pressed = Window(static_cast<std::uint32_t>(at));
                if (pressed == nullptr) {
                    return;
                }
                const forms::Point up = PointOf(*pressed, step.a);
                const auto press = std::exchange(model_.press, std::nullopt);
                if (press && press->window == at && Inside(*pressed, up) &&
                    TakerAt(*pressed, up) == press->taker) {
                    ModelClick(at, *pressed, press->taker);
                }
                pressed->MouseUp(up);
                return;
            }
            case Act::Key: {
                constexpr forms::Key kKeys[] = {forms::Key::Enter, forms::Key::KeypadEnter,
                                                forms::Key::Space, forms::Key::Escape,
                                                forms::Key::Other};
                const forms::Key key = kKeys[step.a % 5];
                forms::Form* active = const_cast<forms::Form*>(backend.Active());
                if (step.b % 5 == 1 && form != nullptr && form != active) {
                    // Another program posts the key to a window that is not active,
                    // as any program may: it does nothing.
                    form->KeyDown(key, false);
                    return;
                }
                if (active == nullptr) {
                    return;  // the keys go to another program
                }
                const bool repeated = step.b % 4 == 0;
                const int at = IndexOf(active);
                const bool hasButton = active->PushButtonIndex().has_value();
                const bool ends = at == 0 && !repeated &&
                                  (key == forms::Key::Enter || key == forms::Key::Space ||
                                   (key == forms::Key::KeypadEnter && !model_.readerRunning));
                if (ends) {
                    model_.ended = true;
                }
                if (key == forms::Key::Space && hasButton &&
                    backend.FocusHolder() == forms::FocusHolder::PushButton) {
                    // The native button answers Space itself, once, as the key goes up.
                    if (!repeated) {
                        active->ButtonClicked();
                    }
                } else {
                    active->KeyDown(key, repeated);
                }
                return;
            }
            case Act::Close:
                if (form == nullptr || !backend.Shows(*form)) {
                    return;
                }
                if (window == 2) {
                    model_.notice = false;
                } else {
                    model_.ended = true;
                }
                form->CloseRequested();
                return;
            case Act::Deactivate:
                model_.active = -1;
                backend.Deactivate();
                return;
            case Act::Activate:
                if (form != nullptr && backend.Shows(*form) && form->Design().activateOnShow) {
                    model_.active = window;
                }
                if (form != nullptr) {
                    backend.Activate(*form);
                }
                return;
            case Act::MonitorDpi:
                backend.SetMonitorDpi(step.a % kMonitors.size(), kDpis[step.b % std::size(kDpis)]);
                return;
            case Act::MoveWindow: {
                if (form == nullptr) {
                    return;
                }
                const Monitor& monitor = backend.Monitors()[step.a % kMonitors.size()];
                backend.MoveWindow(*form, {monitor.area.left + static_cast<int>(step.b % 300),
                                           monitor.area.top + static_cast<int>(step.b % 200)});
                return;
            }
            case Act::ReaderRunning:
                model_.readerRunning = step.a % 2 == 0;
                backend.SetScreenReaderRunning(model_.readerRunning);
                if (step.b % 3 == 0) {
                    model_.readersListen = false;
                    backend.SetReadersListen(false);  // the bridge went down
                }
                return;
            case Act::ReadersArrive: {
                model_.readersListen = true;
                backend.SetReadersListen(true);
                const std::size_t arriving = backend.Log().size();
                for (std::uint32_t i = 0; i < 3; ++i) {
                    if (forms::Form* each = Window(i)) {
                        each->ReadersArrived();
                    }
                }
                if (std::optional<std::string> wrong = CheckWhatReadersHear(arriving)) {
                    throw std::logic_error(*wrong);
                }
                missed_ = {};
                // Told again at once (a second reader, or the bridge's news twice),
                // the windows have nothing left to say: readers heard it all.
                const std::size_t heard = backend.Log().size();
                for (std::uint32_t i = 0; i < 3; ++i) {
                    if (forms::Form* each = Window(i)) {
                        each->ReadersArrived();
                    }
                }
                if (backend.Log().size() != heard) {
                    throw std::logic_error("readers heard again what they had heard: " +
                                           backend.Log()[heard]);
                }
                return;
            }
            case Act::ReaderAsks:
                if (form != nullptr) {
                    ReaderReads(*form, window, PointOf(*form, step.a));
                }
                return;
            case Act::ReaderActs: {
                if (form == nullptr) {
                    return;
                }
                const std::size_t controls = form->Design().controls.size();
                // Now and then an element that is not there.
                const std::optional<std::size_t> control =
                    step.a % 5 == 0 ? std::nullopt
                                    : std::optional<std::size_t>(step.a % (controls + 1));
                const bool exists = !control || *control < controls;
                const bool handled = exists && ModelHandles(window, *form, control);
                if (handled) {
                    model_.posted.emplace_back(window, control);
                }
                if (form->RequestDefaultAction(control) != handled) {
                    throw std::logic_error("a reader was told wrongly whether the element acts");
                }
                return;
            }
            case Act::LateNews:
                if (form != nullptr && !backend.Shows(*form)) {
                    form->ActivationChanged(true);
                    form->FocusArrived();
                }
                return;
            case Act::LoopTurn: {
                const auto posted = std::exchange(model_.posted, {});
                for (const auto& [at, control] : posted) {
                    forms::Form* target = Window(static_cast<std::uint32_t>(at));
                    if (target != nullptr && ModelShows(at) && !model_.ended) {
                        ModelClick(at, *target, control);
                    }
                }
                backend.RunPosted();
                return;
            }
        }
    }

    void ReaderReads(const forms::Form& form, int window, forms::Point point) {
        const forms::AccessibleWindow model = forms::DescribeForReaders(form);
        if (model.window.states.invisible == ModelShows(window)) {
            throw std::logic_error("readers were told the wrong visibility");
        }
        const bool active = model_.active == window && ModelShows(window);
        const std::optional<forms::ReaderTarget> focus = model.Focus();
        if (focus.has_value() != active) {
            throw std::logic_error("readers were told the wrong focus");
        }
        // Read top to bottom, and left to right along a row.
        for (std::size_t i = 1; i < model.children.size(); ++i) {
            const forms::Rect& before = model.children[i - 1].rect;
            const forms::Rect& next = model.children[i].rect;
            if (std::pair(next.top, next.left) < std::pair(before.top, before.left)) {
                throw std::logic_error("readers read " + model.children[i - 1].name + " before " +
                                       model.children[i].name +
                                       ", which stands above it or to its left");
            }
        }
        if (const std::optional<forms::ReaderTarget> at = forms::ReaderChildAt(form, model, point);
            at && model.Element(*at) == nullptr) {
            throw std::logic_error("a reader's point led to nothing");
        }
    }

    // In the platform's account of the step, from entry `from` on: where the main
    // and the about window swapped, the one leaving hid before the other showed, so
    // that the two never stand on the screen together.
    std::optional<std::string> CheckSwaps(std::size_t from) const {
        const std::vector<std::string>& log = run_.backend.Log();
        const auto first = [&](std::string_view prefix, bool whole) {
            for (std::size_t i = from; i < log.size(); ++i) {
                if (whole ? log[i] == prefix : log[i].starts_with(prefix)) {
                    return std::optional<std::size_t>(i);
                }
            }
            return std::optional<std::size_t>();
        };
        for (const auto& [leaving, coming] : {std::pair{"Form1", "Form2"}, {"Form2", "Form1"}}) {
            const auto hid = first(std::string("hide ") + leaving, true);
            const auto showed = first(std::string("show ") + coming, false);
            if (hid && showed && *showed < *hid) {
                return std::string(coming) + " showed before " + leaving + " hid";
            }
        }
        return std::nullopt;
    }

    static forms::Point CentreOf(const forms::Form& form) {
        const forms::Size size = form.Layout().clientSize;
        return {form.Position().x + size.width / 2, form.Position().y + size.height / 2};
    }

    // A centred window keeps its centre through every change of DPI, but where it
    // would then reach past the primary screen that its centre stands on (it is
    // kept on the screen), where the system moved it, or where a layout landed it on
    // another monitor and it followed that one's DPI too (kept on the screen in
    // between, maybe), all in the step's account from entry `from` on.
    std::optional<std::string> CheckCentres(const Step& step, std::size_t from) {
        if (model_.ended) {
            return std::nullopt;
        }
        for (std::uint32_t i = 0; i < 2; ++i) {
            const forms::Form* form = Window(i);
            if (form == nullptr || !form->Design().placement.centred) {
                continue;
            }
            std::optional<forms::Point>& kept = centres_[i];
            const forms::Point now = CentreOf(*form);
            if (!kept) {
                if (form->Visible()) {
                    kept = now;  // first shown, where the program centred it
                }
                continue;
            }
            const std::string layout = "lay out Form" + std::to_string(i + 1) + " ";
            const auto layouts = std::ranges::count_if(
                run_.backend.Log().begin() + static_cast<long>(from), run_.backend.Log().end(),
                [&](const std::string& entry) { return entry.starts_with(layout); });
            if ((step.act == Act::MoveWindow && step.window % 3 == i) || layouts > 1) {
                kept = now;
                continue;
            }
            if (now == *kept) {
                continue;
            }
            const forms::Size size = form->Layout().clientSize;
            const forms::Rect screen = run_.backend.Monitors()[run_.backend.MonitorAt(*kept)].area;
            const forms::Rect there{kept->x - size.width / 2, kept->y - size.height / 2, size.width,
                                    size.height};
            if (screen.Contains(*kept) && Intersect(there, screen) != there) {
                kept = now;  // kept on the screen
                continue;
            }
            return "Form" + std::to_string(i + 1) + "'s centre moved from " +
                   std::to_string(kept->x) + "," + std::to_string(kept->y) + " to " +
                   std::to_string(now.x) + "," + std::to_string(now.y);
        }
        return std::nullopt;
    }

    std::optional<std::string> Check() {
        const auto& backend = run_.backend;
        if (!backend.Faults().empty()) {
            return backend.Faults().front();
        }
        if (model_.ended) {
            return std::nullopt;
        }
        for (std::uint32_t i = 0; i < 3; ++i) {
            const int window = static_cast<int>(i);
            const forms::Form* form = Window(i);
            const std::string name = "Form" + std::to_string(i + 1);
            if (form == nullptr) {
                if (ModelShows(window)) {
                    return name + " should show but was never made";
                }
                continue;
            }
            if (form->Visible() != ModelShows(window)) {
                return name + (form->Visible() ? " shows, and should not" : " should show");
            }
            if (backend.Shows(*form) != form->Visible()) {
                return name + ": the platform and the engine disagree on whether it shows";
            }
            const bool active = model_.active == window && ModelShows(window);
            const forms::FocusHolder focus = form->KeyboardFocus();
            const forms::FocusHolder expected =
                !active ? forms::FocusHolder::Elsewhere
                        : (form->PushButtonIndex() ? forms::FocusHolder::PushButton
                                                   : forms::FocusHolder::Window);
            if (focus != expected) {
                return name + ": the keyboard is not where it should be";
            }
            if (active && (backend.Active() != form || backend.FocusWindow() != form ||
                           backend.FocusHolder() != expected)) {
                return name + ": the platform's keyboard is not where the engine put it";
            }
            const testsupport::RecordingHost* host = backend.HostOf(*form);
            const forms::Size size = host->ClientSize();
            if (size != form->Layout().clientSize) {
                return name + ": the platform's window has another size than the form";
            }
            if (std::optional<std::string> wrong = CheckFit(*form, *host)) {
                return name + *wrong;
            }
            if (form->Visible() && form->ShowsOnlyOverAnother()) {
                const forms::Form* over = form->StandsOver();
                if (over == nullptr || !over->Visible() || !over->Design().activateOnShow ||
                    host->Over() != backend.HostOf(*over)) {
                    return name + " does not stand over a shown window that takes the keyboard";
                }
            }
        }
        if (model_.active == -1 && backend.Active() != nullptr && backend.Active()->Visible()) {
            return "a window of the program is active, and should not be";
        }
        if (const std::string count = run_.program.Form1().Text(ui::Form1::kCount);
            count != count_) {
            return "the count reads " + count + " on " + date_ + ", by the calendar " + count_;
        }
        if (run_.dateReads != 1) {
            return "the date was read again";
        }
        return std::nullopt;
    }

    // Laid out for the monitor the window stands on, once the platform has told it:
    // at that monitor's DPI where the whole window fits on it at that DPI, else
    // at a lower one at which it fits, if any does.
    std::optional<std::string> CheckFit(const forms::Form& form,
                                        const testsupport::RecordingHost& host) const {
        const forms::Size size = host.ClientSize();
        const forms::Point place = host.Place();
        const Monitor& on = run_.backend.Monitors()[run_.backend.MonitorAt(
            {place.x + size.width / 2, place.y + size.height / 2})];
        if (host.DpiNewsPending() || host.Swung()) {
            return std::nullopt;
        }
        const auto fits = [&](forms::Size window) {
            return window.width <= on.area.width && window.height <= on.area.height;
        };
        const int dpi = form.Layout().dpi;
        const std::string monitor = " on the monitor of " + std::to_string(on.area.width) + "x" +
                                    std::to_string(on.area.height) + " at " +
                                    std::to_string(on.dpi) + " DPI";
        if (form.ScreenDpi() != on.dpi || form.MonitorArea() != on.area) {
            return " is laid out for another monitor than the one it stands on" + monitor;
        }
        if (!fits(size) && dpi > forms::kSmallestFittingDpi) {
            return " at " + std::to_string(dpi) + " DPI is " + std::to_string(size.width) + "x" +
                   std::to_string(size.height) + ", larger than its monitor" + monitor;
        }
        if (fits(forms::ClientSize(form.Design(), on.dpi)) && dpi != on.dpi) {
            return " is shrunk to " + std::to_string(dpi) + " DPI, though it fits" + monitor;
        }
        return std::nullopt;
    }

    ProgramRun run_;
    bool popups_;
    Model model_;
    // Where each centred window's centre stands since it first showed or was last
    // moved: a DPI change keeps it there.
    std::optional<forms::Point> centres_[2];
    std::optional<int> buttonDown_;  // the window that took the press, while it is down
    struct Missed {
        bool shown = false;
        bool activation = false;
    };
    std::array<Missed, 3> missed_{};  // by window, what readers not listening missed
    std::string date_;
    std::string count_;
};

// Runs the steps, a new program after each end; the step that went wrong and how.
struct Failure {
    std::size_t step;
    std::string what;
    std::vector<std::string> log;  // the platform's, of the program that went wrong
};

// How the platform under the program behaves.
struct Platform {
    const char* name;
    bool popups;    // windows that never take the keyboard show only over another
    bool qtTiming;  // DPI news from the loop, no news of the focus arriving
};

// googletest finds this by the argument's type and prints the name; without it a failing case
// would show the struct's raw bytes.
void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.name;
}

std::optional<Failure> RunSteps(const std::vector<Step>& steps, std::uint32_t seed,
                                const Platform& platform) {
    const bool popups = platform.popups;
    std::uint32_t programs = 0;
    auto run = std::make_unique<Run>(RandomDate(seed), popups, platform.qtTiming, seed);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (run->Ended()) {
            ++programs;
            run = std::make_unique<Run>(RandomDate(seed + programs * 7919u), popups,
                                        platform.qtTiming, seed + programs);
        }
        if (std::optional<std::string> wrong = run->Apply(steps[i])) {
            return Failure{i, *wrong, run->Log()};
        }
    }
    return std::nullopt;
}

// The shortest sequence found that still fails: chunks, then single steps, dropped
// while the failure stays.
std::vector<Step> Shrink(std::vector<Step> steps, std::uint32_t seed, const Platform& platform) {
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t at = 0; at + chunk <= steps.size();) {
            std::vector<Step> fewer(steps.begin(), steps.begin() + static_cast<long>(at));
            fewer.insert(fewer.end(), steps.begin() + static_cast<long>(at + chunk), steps.end());
            if (RunSteps(fewer, seed, platform)) {
                steps = std::move(fewer);
            } else {
                at += chunk;
            }
        }
    }
    return steps;
}

class ProgramSequences : public testing::TestWithParam<Platform> {};

// The seeds to run: 1 to 400, or the one COUNTDOWN_SEQUENCE_SEED names, to rerun a
// failure with what the report printed.
std::vector<std::uint32_t> Seeds() {
    if (const char* one = std::getenv("COUNTDOWN_SEQUENCE_SEED"); one != nullptr && *one) {
        return {static_cast<std::uint32_t>(std::stoul(one))};
    }
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        seeds.push_back(seed);
    }
    return seeds;
}

TEST_P(ProgramSequences, KeepTheProgramRightAfterEveryStep) {
    constexpr std::size_t kSteps = 300;
    for (const std::uint32_t seed : Seeds()) {
        const std::vector<Step> steps = RandomSteps(seed, kSteps);
        const std::optional<Failure> failure = RunSteps(steps, seed, GetParam());
        if (!failure) {
            continue;
        }
        const std::vector<Step> shortest = Shrink(
            std::vector<Step>(steps.begin(), steps.begin() + static_cast<long>(failure->step + 1)),
            seed, GetParam());
        const std::optional<Failure> again = RunSteps(shortest, seed, GetParam());
        std::ostringstream report;
        report << "seed " << seed << " (COUNTDOWN_SEQUENCE_SEED=" << seed
               << " to run it alone) fails at step " << failure->step << ": " << failure->what
               << "\nshortest sequence (" << shortest.size()
               << " steps), failing with: " << (again ? again->what : "?") << "\n";
        for (const Step& step : shortest) {
            report << "  " << Describe(step) << "\n";
        }
        if (again) {
            report << "what the platform was asked and did, in that sequence:\n";
            for (const std::string& entry : again->log) {
                report << "  | " << entry << "\n";
            }
        }
        ADD_FAILURE() << report.str();
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, ProgramSequences,
                         testing::Values(Platform{"WindowsPlaceThemselves", false, false},
                                         Platform{"PopupsOverAnother", true, false},
                                         Platform{"QtTiming", false, true},
                                         Platform{"QtTimingWithPopups", true, true}),
                         [](const testing::TestParamInfo<Platform>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
