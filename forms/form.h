#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/bindings.h"
#include "forms/device.h"
#include "forms/draw_list.h"
#include "forms/form_host.h"
#include "forms/hit_test.h"
#include "forms/host_contract.h"
#include "forms/keys.h"
#include "forms/layout.h"
#include "forms/window_design.h"
#include "forms/window_set.h"

namespace forms {

// The native push button a window shows, as a backend makes it.
struct PushButtonView {
    std::string_view caption;
    Font font;
    Rect rect;       // client pixels; it may reach past the client area
    bool isDefault;  // Enter clicks it while its window is active
    std::string_view readerDescription;
    // It holds the keyboard focus only so that Space clicks it; as in a dialog
    // opened with the mouse, no focus frame covers its small face.
    bool showsFocusFrame = false;
};

// One window instance: its design, the current state of its controls, its layout
// at the screen's DPI, and the dispatch of its events to its class's handlers.
// Window classes derive from it and bind their handlers. The engine lays out only
// what a design places in twips, takes no text input, and gives a window one push
// button at most; it stays small by never doing more.
class Form : public ReadableWindow, public WindowSet::Member {
public:
    Form(const WindowDesign& design, const Bindings& bindings);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const WindowDesign& Design() const override { return design_; }
    const WindowLayout& Layout() const override { return layout_; }
    // Whether the window is on the screen, as the user sees it: its window set says.
    bool Visible() const override;
    // Shown by the program but waiting, unseen, for a window to stand over.
    bool Waiting() const;
    // The window it stands over while its platform shows it only as part of
    // another; none while it stands on its own or is hidden.
    const Form* StandsOver() const;
    // Whether showing it makes it the active window, with the keyboard.
    bool TakesKeyboard() const override { return design_.activateOnShow; }
    // Whether its platform shows the window only as part of another of the
    // program's windows.
    bool ShowsOnlyOverAnother() const override;
    // The push button holds the keyboard focus whenever its window is active; a
    // window without one holds it itself.
    FocusHolder KeyboardFocus() const override;
    // Where the window's top left corner stands on the screen, in pixels.
    Point Position() const { return position_; }

    // Lays the controls out for the device, still without a native window.
    void Build(const Device& device);
    // The DPI of the window's monitor, which the layout follows: the layout's own,
    // or a lower one at which the window fits on that monitor.
    int ScreenDpi() const { return screenDpi_; }
    // The area of that monitor on the screen, in pixels: the primary screen until
    // the window's host tells another.
    Rect MonitorArea() const { return monitor_; }
    // The window's monitor has this DPI now (it moved, or the scale changed): where
    // that is another DPI, or the monitor is of another size, everything is laid
    // out again for it, and the window keeps its place. Reported during the
    // relayout it causes, it is followed once that relayout is done (form_host.h).
    void DpiChanged(int screenDpi);
    // The window stands somewhere else now: the system or the user moved it, say to
    // another monitor. A later DPI change keeps its centre from there, and a
    // monitor of another size is followed as a change of DPI is.
    void Moved(Point screen);
    // Gives the form its native window, created hidden at Position(), and lays the
    // form out again should the window's monitor have another DPI or size.
    void Attach(std::unique_ptr<FormHost> host);
    // The platform's window behind the form; null before Attach.
    const FormHost* Host() const { return host_.get(); }

    // The first show of a centred window centres it on its monitor. The window's
    // set decides when the window appears (window_set.h); a form the program put in
    // no set has one of its own.
    void Show();
    void Hide();

    // Runs the handler bound to the pair, if any; otherwise nothing happens.
    void Raise(std::string_view source, Event event);

    // A label's text; setting it lays the label out again and repaints.
    const std::string& Text(std::string_view control, std::optional<int> index = {}) const;
    void SetText(std::string_view control, std::string text, std::optional<int> index = {});

    // The control's place in the design; throws std::out_of_range for an unknown name.
    std::size_t ControlIndex(std::string_view name, std::optional<int> index = {}) const;
    // The current text of the control at a place in the design; empty but for labels.
    const std::string& TextAt(std::size_t control) const override { return texts_.at(control); }
    // Whether the window's class binds a handler to the control's click, or with no
    // control to the window's own.
    bool HandlesClick(std::optional<std::size_t> control) const override;

    // The window's push button: the first button control of the design, as a
    // window has at most one. The backend makes it a native control.
    std::optional<PushButtonView> PushButton() const;
    // That button's place in the design.
    std::optional<std::size_t> PushButtonIndex() const override;

    // What the backend reports. Input to a hidden window is ignored.
    DrawList Paint() const;
    void MouseDown(Point client);
    void MouseUp(Point client);  // a press and a release on the same taker click it
    void MouseCancel();          // the system took the mouse away: the press clicks nothing
    // The window became the active one, or stopped being it. Activation places the
    // keyboard focus; losing it cancels a press, as another window took over. The
    // same news twice changes nothing, and a hidden window is never active.
    void ActivationChanged(bool active);
    // The keyboard focus arrived at the window itself, not at its push button: the
    // window is active, and the focus goes where the form wants it.
    void FocusArrived();
    // Screen readers started listening to the program after its windows showed
    // (Qt's bridge to them comes up late): they hear what they missed of the window,
    // once, and nothing they heard already.
    void ReadersArrived();
    // Enter (default button) and Space click the button, in the active window only:
    // a key sent to another window does nothing. A key held down clicks once: its
    // repeats do nothing. The keypad's Enter is Enter, but while a screen
    // reader runs: then it is the reader's, which the platform may still hand on
    // when the reader answers late.
    void KeyDown(Key key, bool repeated);
    void ButtonClicked();   // the native push button was clicked
    void CloseRequested();  // the system asks to close the window
    // A screen reader asks for the default action of a control, or with none of
    // the window: the same click as the mouse's, through the same dispatch, run
    // later from the event loop. Answers whether the element has that action and
    // it was asked for: not before the form has its window (Attach), from which a
    // reader may ask while the platform makes it.
    bool RequestDefaultAction(std::optional<std::size_t> control);
    void DefaultAction(std::optional<std::size_t> control);

    // The host's call-backs from inside a call the contract does not let make them
    // (form_host.h, host_contract.h), each as "<call-back> inside <host call>".
    // Debug and sanitizer builds also stop at the first.
    const std::vector<std::string>& ContractBreaches() const { return breaches_; }

protected:
    // What the window class does when the system asks to close its window; by
    // default nothing, and the window stays.
    virtual void OnCloseRequest() {}

private:
    // While it lives, the form is inside that call of its host's.
    class InsideHost {
    public:
        InsideHost(const Form& form, HostCall call)
            : form_(form), outer_(std::exchange(form.inside_, call)) {}
        ~InsideHost() { form_.inside_ = outer_; }
        InsideHost(const InsideHost&) = delete;
        InsideHost& operator=(const InsideHost&) = delete;

    private:
        const Form& form_;
        std::optional<HostCall> outer_;
    };
    // One of the host's questions, asked with the form inside it.
    template <typename Answer>
    Answer Ask(Answer (FormHost::*question)() const) const {
        const InsideHost inside(*this, HostCall::Question);
        return (*host_.*question)();
    }
    // Notes a call-back the contract does not allow from where the form is.
    void CalledBack(CallBack callBack);
    void ChangeActivation(bool active);
    // Follows the monitor the window stands on now, at this DPI: lays the form out
    // for it, again while the relayout lands the window on another, a few rounds at
    // most; news during a relayout waits for its end.
    void FollowMonitor(int screenDpi);
    // The window's monitor by its host's account, or else the primary screen.
    Rect MonitorNow() const;
    // What its window set does to it (window_set.h): on the screen, on its own or
    // over another window; off the screen; in the set.
    void Appear(const Member* over) override;
    void Disappear() override;
    void JoinedSet(WindowSet* windows) override { windows_ = windows; }
    // The set it is in, one of its own if the program put it in none.
    WindowSet& Windows();
    Standing StandingNow() const;
    // Lays the form out for a monitor, where its DPI or its size is not the one the
    // layout was made for: whether it was laid out again.
    bool Refit(int screenDpi, const Rect& monitor);

    void LayOut(int dpi);
    WindowLayout LayoutAt(int dpi) const;
    // The DPI the window is laid out at on its monitor: the monitor's, where the
    // window fits on it, else the largest lower one at which it fits and
    // shows all the words it shows at the monitor's.
    int DpiFor(int screenDpi) const;
    void RaiseClick(const Taker& taker);
    void NotifyReaders(const std::vector<ReaderEvent>& events);

    const WindowDesign& design_;
    const Bindings& bindings_;
    const Device* device_ = nullptr;
    std::vector<std::string> texts_;  // labels' current texts, by control
    WindowLayout layout_;
    int screenDpi_ = 0;
    Rect monitor_;  // the monitor's area the layout was made for
    Point position_;
    WindowSet* windows_ = nullptr;
    std::unique_ptr<WindowSet> ownWindows_;
    bool relayingOut_ = false;
    std::optional<int> newsDuringRelayout_;  // the last DPI reported in a relayout
    bool shownBefore_ = false;
    bool active_ = false;
    MissedByReaders missed_;  // since the window last showed
    std::optional<Taker> pressed_;
    std::unique_ptr<FormHost> host_;
    mutable std::optional<HostCall> inside_;  // the host call under way, innermost
    std::vector<std::string> breaches_;
};

}  // namespace forms
