#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "forms/form.h"
#include "platform/backend.h"

// A backend that draws nothing: it records what the program asks of the windows,
// and lets tests press points and keys as a user would. Asked to, it also calls
// the forms back while it carries out their calls, as Win32 and Qt do
// (forms/form_host.h), and keeps the platform's own account of the windows: which
// shows, where, on which monitor, which is active and where the keyboard is.
namespace testsupport {

// Thrown where a real backend would end the process.
struct ProgramEnded {};

class RecordingHost;

// A monitor of the recording platform, in the screen's pixels.
struct Monitor {
    forms::Rect area;
    int dpi;
};

class RecordingBackend : public platform::Backend {
public:
    explicit RecordingBackend(int dpi = 96, forms::Size screen = {1024, 768});
    ~RecordingBackend() override;

    // The device.
    int Dpi() const override { return dpi_; }
    forms::Size ScreenSize() const override { return screen_; }
    forms::Rgb SystemColourOf(forms::SystemColour colour) const override;
    forms::Size MeasureText(const forms::Font& font, std::string_view text) const override;
    int Ascent(const forms::Font& font) const override;
    forms::Size PictureSize(const forms::Picture& picture) const override;

    // The platform.
    std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) override;
    void Run() override {}
    void ReportError(std::string_view what) override { Record("error " + std::string(what)); }
    [[noreturn]] void EndNow() override;

    // What happened, in order: "create Form1 at 288,274", "move Form2 to 286,268",
    // "show Form1", "show Form3 without activating", "show Form3 without activating
    // over Form1 at -6,-26", "hide Form1", "repaint Form1", "lay out Form1 at
    // 624,375 671x330", "focus Form1 push button", "error <what>", "end".
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    bool Ended() const { return ended_; }

    // What each window showed at the moment it was made visible.
    struct Shown {
        std::string window;
        forms::DrawList frame;
    };
    const std::vector<Shown>& ShownFrames() const { return shown_; }
    void RecordShown(const forms::Form& form) {
        shown_.push_back({form.Design().className, form.Paint()});
    }

    // A press and a release at a point of the form's client area.
    static void Click(forms::Form& form, forms::Point point);

    void Record(std::string entry) { log_.push_back(std::move(entry)); }

    // From now on, making a window of this class fails as a platform would.
    void FailToCreate(std::string className) { failToCreate_ = std::move(className); }

    // Whether the platform says a screen reader runs; none until told.
    void SetScreenReaderRunning(bool running) { screenReaderRunning_ = running; }
    bool ScreenReaderRunning() const { return screenReaderRunning_; }

    // Whether screen readers listen to the windows; they do until told.
    void SetReadersListen(bool listen) { readersListen_ = listen; }
    bool ReadersListen() const { return readersListen_; }

    // The DPI windows made from now on find their monitor at, where it differs
    // from Dpi(); none until told. Monitors, when set, decide instead.
    void SetWindowDpi(std::optional<int> dpi) { windowDpi_ = dpi; }
    std::optional<int> WindowDpi() const { return windowDpi_; }

    // The platform's side ---------------------------------------------------

    // From now on the hosts call the forms back as a platform reports what a call
    // did (form_host.h). A reader's default action always waits for RunPosted.
    void SetCallsBack(bool callsBack) { callsBack_ = callsBack; }
    bool CallsBack() const { return callsBack_; }
    // From now on windows that never take the keyboard show only over another of
    // the program's windows, as Wayland's popups do, and the platform tells no
    // window where it stands.
    void SetPopupsOnlyOverAnother(bool popups) { popupsOnlyOverAnother_ = popups; }
    bool PopupsOnlyOverAnother() const { return popupsOnlyOverAnother_; }
    // From now on, where the seed's draw says so, news the contract lets a platform
    // leave out or give later (form_host.h) comes so: a hidden window hears of
    // losing the activation only from the loop (RunPosted), as Qt tells it, not
    // during Hide; a window moved by its own MoveTo or Relayout is not told where
    // it stands now, which the engine said itself.
    void SetOptionalNewsAtRandom(unsigned seed) { optionalNews_.emplace(seed); }
    // Where the activation moves between two of the program's windows, the one
    // that gains it hears first, as Qt may report them (in the order of its
    // windows); by default the one that loses it, as Win32 sends WM_ACTIVATE.
    void SetNewActivationFirst(bool first) { newActivationFirst_ = first; }
    // From now on the hosts keep Qt's timing: a window hears of its monitor's DPI
    // only from the loop (RunPosted), after a move or a change of scale alike, and
    // never that the focus arrived (Qt has no such news); otherwise Win32's, which
    // sends both while the call that caused them runs.
    void SetQtTiming(bool qt) { qtTiming_ = qt; }
    // The monitors, the first the primary; a window is on the one that holds its
    // centre, or else the first.
    void SetMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
    const std::vector<Monitor>& Monitors() const { return monitors_; }
    std::size_t MonitorAt(forms::Point point) const;

    // As the user or the system acts on the platform, calling the forms back.
    // Another program takes the keyboard.
    void Deactivate();
    // The user clicks a shown window: one that takes the keyboard activates.
    void Activate(forms::Form& form);
    // A monitor's scale changes: the windows on it hear of it.
    void SetMonitorDpi(std::size_t monitor, int dpi);
    // The system moves a window (a monitor went, or was rearranged).
    void MoveWindow(forms::Form& form, forms::Point screen);
    // The event loop runs what was posted to it: readers' default actions.
    void RunPosted();

    // What the platform shows, and where.
    const RecordingHost* HostOf(const forms::Form& form) const;
    bool Shows(const forms::Form& form) const;
    const forms::Form* Active() const;
    // Where the keyboard is: the window whose focus it is, and what holds it there.
    const forms::Form* FocusWindow() const;
    forms::FocusHolder FocusHolder() const { return focusHolder_; }
    // Calls that came after the end, and relayouts begun inside another.
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    friend class RecordingHost;
    RecordingHost* HostFor(const forms::Form& form) const;
    // Tells the window that lost the activation (if one of the program's did) and
    // the one that gained it, in the platform's order.
    void HandActivation(RecordingHost* from, RecordingHost& to);

    int dpi_;
    forms::Size screen_;
    bool ended_ = false;
    bool screenReaderRunning_ = false;
    bool readersListen_ = true;
    bool callsBack_ = false;
    bool popupsOnlyOverAnother_ = false;
    std::optional<std::minstd_rand> optionalNews_;
    // Whether the draw leaves a piece of optional news out, or for later.
    bool DrawsOptionalNewsAway() { return optionalNews_ && (*optionalNews_)() % 2 == 0; }
    bool newActivationFirst_ = false;
    bool qtTiming_ = false;
    std::vector<RecordingHost*> deactivatedLate_;
    std::optional<int> windowDpi_;
    std::vector<Monitor> monitors_;
    std::string failToCreate_;
    std::vector<std::string> log_;
    std::vector<std::string> faults_;
    std::vector<Shown> shown_;
    std::vector<RecordingHost*> hosts_;  // alive, in the order they were made
    RecordingHost* active_ = nullptr;
    RecordingHost* focus_ = nullptr;
    forms::FocusHolder focusHolder_ = forms::FocusHolder::Elsewhere;
    struct Posted {
        RecordingHost* host;
        std::optional<std::size_t> control;
    };
    std::vector<Posted> posted_;
};

// The recording platform's window behind one form.
class RecordingHost final : public forms::FormHost {
public:
    RecordingHost(RecordingBackend& backend, forms::Form& form);
    ~RecordingHost() override;

    void Show(bool activate, const forms::Standing& standing) override;
    void Hide() override;
    void MoveTo(forms::Point screen) override;
    void Repaint() override;
    void Relayout(const forms::Standing& standing) override;
    void PlaceFocus(forms::FocusHolder holder) override;
    bool ReadersListen() const override;
    void NotifyReaders(const forms::ReaderEvent& event) override;
    void PostDefaultAction(std::optional<std::size_t> control) override;
    bool ScreenReaderRunning() const override;
    int MonitorDpi() const override;
    forms::Rect MonitorArea() const override;
    bool ShowsOnlyOverAnother() const override;

    forms::Form& Form() const { return form_; }
    bool Shown() const { return shown_; }
    forms::Point Place() const { return place_; }
    forms::Size ClientSize() const { return size_; }
    // The window it stands over, as the platform's popup; null on its own.
    const RecordingHost* Over() const { return over_; }
    // The platform reports a move of the window (of its own, one the engine made,
    // maybe not), and the DPI of the monitor it stands on now, where that differs
    // from the one it last told.
    void ReportPlace(bool own = false);
    // With Qt's timing, a window moved onto another monitor, or whose monitor's
    // scale changed: the platform tells it later, from the event loop (RunPosted),
    // and answers for the monitor it had until then.
    bool DpiNewsPending() const { return dpiNewsPending_; }
    // Whether the last DPI change it reported swung the window between monitors:
    // laid out for each, it landed on the other, and the engine stopped after its
    // rounds with the window where it was (form_host.h).
    bool Swung() const { return relayoutsInLastChange_ >= 3; }
    // Tells the form the DPI of the monitor it stands on now.
    void ReportDpi(int dpi);

private:
    friend class RecordingBackend;
    void Call(const std::string& entry);
    void Stand(const forms::Standing& standing);
    // A popup moves with the window it stands over, as the platform keeps it there.
    void CarryThoseStandingOver();
    // Notes news for the loop where the window stands on another monitor, or at
    // another scale, than the platform last told it.
    void NoteDpiNews();
    void DeliverMonitorNews();
    // The monitor under the window's centre, as the platform's account has it now.
    Monitor Under() const;

    RecordingBackend& backend_;
    forms::Form& form_;
    std::string name_;
    bool shown_ = false;
    forms::Point place_;
    forms::Size size_;
    const RecordingHost* over_ = nullptr;
    forms::Point offset_;  // from over_'s top left corner
    bool dpiNewsPending_ = false;
    // The monitor the platform last gave the window, by its own account: it tells
    // a change of that, and leaves comparing with the form's to the engine.
    Monitor told_;
    int relayoutsInLastChange_ = 0;
    bool relayingOut_ = false;
};

// The system's window colour as the recording backend reports it.
inline constexpr forms::Rgb kRecordedWindowColour{0xF0, 0xF1, 0xF2};

}  // namespace testsupport
