#include "forms/form.h"

#include <cassert>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <variant>

#include "forms/reader_access.h"
#include "forms/window_set.h"

namespace forms {

Form::Form(const WindowDesign& design, const Bindings& bindings)
    : design_(design), bindings_(bindings) {
    texts_.reserve(design_.controls.size());
    for (const ControlDesign& control : design_.controls) {
        const auto* label = std::get_if<LabelDesign>(&control.kind);
        texts_.push_back(label ? label->text : std::string());
    }
}

Form::~Form() {
    if (windows_) {
        windows_->Remove(*this);
    }
}

void Form::Build(const Device& device) {
    device_ = &device;
    screenDpi_ = device.Dpi();
    // The window is made on the primary screen, and told its own monitor once made.
    const Size screen = device.ScreenSize();
    monitor_ = {0, 0, screen.width, screen.height};
    LayOut(DpiFor(screenDpi_));
    position_ = InitialPosition(design_, monitor_, layout_.dpi);
}

void Form::LayOut(int dpi) {
    layout_ = LayoutAt(dpi);
}

WindowLayout Form::LayoutAt(int dpi) const {
    const DeviceAtDpi device(*device_, dpi);
    WindowLayout layout;
    layout.dpi = dpi;
    layout.clientSize = ClientSize(design_, dpi);
    for (std::size_t i = 0; i < design_.controls.size(); ++i) {
        layout.controls.push_back(LayOutControl(design_, design_.controls[i], texts_[i], device));
    }
    return layout;
}

int Form::DpiFor(int screenDpi) const {
    const int fitting = FittingDpi(design_, {monitor_.width, monitor_.height}, screenDpi);
    if (fitting == screenDpi) {
        return fitting;  // laid out as designed for the screen
    }
    // Shrunk, a font may not keep the proportions of its label, which scale
    // exactly: its text may wrap into a line more, and lose it. Lower still until
    // the window shows every word it shows at the screen's DPI.
    const int words = ShownWords(design_, LayoutAt(screenDpi), *device_);
    for (int dpi = fitting; dpi >= kSmallestFittingDpi; --dpi) {
        if (ShownWords(design_, LayoutAt(dpi), *device_) >= words) {
            return dpi;
        }
    }
    return fitting;
}

void Form::DpiChanged(int screenDpi) {
    CalledBack(CallBack::DpiChanged);
    FollowMonitor(screenDpi);
}

void Form::FollowMonitor(int screenDpi) {
    assert(device_ != nullptr && "a form is built before its monitor changes");
    if (relayingOut_) {
        // The relayout moved the window onto another monitor: followed once done,
        // not inside it, where the next relayout would nest in this one.
        newsDuringRelayout_ = screenDpi;
        return;
    }
    // A window whose layout at each monitor's DPI lands it on the other would
    // swing between the two for ever: a few rounds, and it stays as it is.
    constexpr int kRounds = 3;
    int next = screenDpi;
    for (int round = 0; round < kRounds; ++round) {
        newsDuringRelayout_.reset();
        if (!Refit(next, MonitorNow())) {
            break;
        }
        // Told of it or not, the relayout may have landed the window on a monitor
        // of another size: the next round asks.
        next = std::exchange(newsDuringRelayout_, std::nullopt).value_or(screenDpi_);
    }
}

Rect Form::MonitorNow() const {
    if (host_) {
        if (const Rect area = Ask(&FormHost::MonitorArea); !area.Empty()) {
            return area;
        }
    }
    const Size screen = device_->ScreenSize();
    return {0, 0, screen.width, screen.height};
}

bool Form::Refit(int screenDpi, const Rect& monitor) {
    const bool sameSize = monitor.width == monitor_.width && monitor.height == monitor_.height;
    monitor_ = monitor;
    if (screenDpi == screenDpi_ && sameSize) {
        return false;  // the same monitor's news, or one of the same size and DPI
    }
    screenDpi_ = screenDpi;
    const int dpi = DpiFor(screenDpi);
    if (dpi == layout_.dpi) {
        return false;
    }
    const Size before = layout_.clientSize;
    LayOut(dpi);
    const Size after = layout_.clientSize;
    // A centred window keeps its centre, and stays whole on its monitor if that
    // centre is on it (a window reaching onto another monitor stays so); a window
    // at a place of its own keeps that place on its monitor, at the new DPI.
    if (design_.placement.centred) {
        const Point centre{position_.x + before.width / 2, position_.y + before.height / 2};
        position_ = {centre.x - after.width / 2, centre.y - after.height / 2};
        if (monitor.Contains(centre)) {
            position_ = KeptOnScreen(design_, position_, monitor, dpi);
        }
    } else {
        position_ = InitialPosition(design_, monitor, dpi);
    }
    if (host_) {
        relayingOut_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{relayingOut_};
        {
            const InsideHost inside(*this, HostCall::Relayout);
            host_->Relayout(StandingNow());
        }
        NotifyReaders(ReaderEventsForRelayout(*this));
    }
    return true;
}

void Form::Attach(std::unique_ptr<FormHost> host) {
    assert(device_ != nullptr && "a form is built before it gets a window");
    host_ = std::move(host);
    // Only the window, once made, knows the monitor it stands on: it may have
    // another DPI or size than the one the form was built for.
    const int dpi = Ask(&FormHost::MonitorDpi);
    FollowMonitor(dpi > 0 ? dpi : screenDpi_);
}

void Form::Show() {
    if (!shownBefore_ && design_.placement.centred && device_) {
        position_ = InitialPosition(design_, monitor_, layout_.dpi);
        if (host_) {
            const InsideHost inside(*this, HostCall::MoveTo);
            host_->MoveTo(position_);
        }
    }
    shownBefore_ = true;
    Windows().Show(*this);
}

void Form::Hide() {
    Windows().Hide(*this);
}

WindowSet& Form::Windows() {
    if (windows_ == nullptr) {
        ownWindows_ = std::make_unique<WindowSet>();
        ownWindows_->Add(*this);
    }
    return *windows_;
}

bool Form::Visible() const {
    return windows_ != nullptr && windows_->Visible(*this);
}

bool Form::Waiting() const {
    return windows_ != nullptr && windows_->Waiting(*this);
}

const Form* Form::StandsOver() const {
    // Every window of a form's set is a form.
    return dynamic_cast<const Form*>(windows_ != nullptr ? windows_->StandsOver(*this) : nullptr);
}

void Form::Appear(const Member*) {
    // The set counts it on the screen already: the platform may report the
    // activation while it shows the window.
    if (host_) {
        {
            const InsideHost inside(*this, HostCall::Show);
            host_->Show(design_.activateOnShow, StandingNow());
        }
        missed_.shown = !Ask(&FormHost::ReadersListen);
        NotifyReaders(ReaderEventsForShow(*this));
    }
}

void Form::Disappear() {
    active_ = false;  // a hidden window is nobody's to type into
    missed_ = {};
    pressed_.reset();
    if (host_) {
        const InsideHost inside(*this, HostCall::Hide);
        host_->Hide();
    }
}

Standing Form::StandingNow() const {
    const Form* over = StandsOver();
    if (over == nullptr || !over->host_) {
        return {};
    }
    return {over->host_.get(), {position_.x - over->position_.x, position_.y - over->position_.y}};
}

void Form::Raise(std::string_view source, Event event) {
    if (const Bindings::Handler* handler = bindings_.Find(source, event)) {
        (*handler)(*this);
    }
}

std::size_t Form::ControlIndex(std::string_view name, std::optional<int> index) const {
    for (std::size_t i = 0; i < design_.controls.size(); ++i) {
        const ControlDesign& control = design_.controls[i];
        if (control.name == name && (!index || control.index == index)) {
            return i;
        }
    }
    throw std::out_of_range("no control " + std::string(name) + " on " + design_.className);
}

const std::string& Form::Text(std::string_view control, std::optional<int> index) const {
    return texts_[ControlIndex(control, index)];
}

void Form::SetText(std::string_view control, std::string text, std::optional<int> index) {
    const std::size_t i = ControlIndex(control, index);
    texts_[i] = std::move(text);
    if (device_) {
        layout_.controls[i] = LayOutControl(design_, design_.controls[i], texts_[i],
                                            DeviceAtDpi(*device_, layout_.dpi));
    }
    if (host_) {
        {
            const InsideHost inside(*this, HostCall::Repaint);
            host_->Repaint();
        }
        NotifyReaders(ReaderEventsForText(*this, i));
    }
}

std::optional<PushButtonView> Form::PushButton() const {
    const std::optional<std::size_t> index = PushButtonIndex();
    if (!index) {
        return std::nullopt;
    }
    const auto& button = std::get<ButtonDesign>(design_.controls[*index].kind);
    const ControlLayout& layout = layout_.controls.at(*index);
    return PushButtonView{.caption = button.caption,
                          .font = layout.font,
                          .rect = layout.rect,
                          .isDefault = button.isDefault,
                          .readerDescription = design_.controls[*index].readerDescription};
}

DrawList Form::Paint() const {
    assert(device_ != nullptr && "a form is built before it paints");
    return BuildDrawList(design_, layout_, DeviceAtDpi(*device_, layout_.dpi));
}

void Form::Moved(Point screen) {
    CalledBack(CallBack::Moved);
    position_ = screen;
    // Maybe onto a monitor of another size; one the relayout under way moved it
    // to, that relayout's end sees to.
    if (host_ && !relayingOut_) {
        FollowMonitor(screenDpi_);
    }
}

void Form::MouseDown(Point client) {
    CalledBack(CallBack::MouseDown);
    if (Visible()) {
        pressed_ = HitTest(design_, layout_, client);
    }
}

void Form::MouseUp(Point client) {
    CalledBack(CallBack::MouseUp);
    const std::optional<Taker> pressed = std::exchange(pressed_, std::nullopt);
    // With the mouse captured, a release can land outside the window: that is no
    // click, not even on the window itself.
    const Rect area{0, 0, layout_.clientSize.width, layout_.clientSize.height};
    if (Visible() && pressed && area.Contains(client) &&
        *pressed == HitTest(design_, layout_, client)) {
        RaiseClick(*pressed);
    }
}

void Form::MouseCancel() {
    CalledBack(CallBack::MouseCancel);
    pressed_.reset();
}

FocusHolder Form::KeyboardFocus() const {
    if (!active_) {
        return FocusHolder::Elsewhere;
    }
    return PushButtonIndex() ? FocusHolder::PushButton : FocusHolder::Window;
}

void Form::ActivationChanged(bool active) {
    CalledBack(CallBack::ActivationChanged);
    ChangeActivation(active);
}

void Form::ChangeActivation(bool active) {
    if (active == active_ || (active && !Visible())) {
        return;  // reported again, as platforms do, or late, of a window now hidden
    }
    active_ = active;
    if (!active) {
        missed_.activation = false;
        pressed_.reset();
        return;
    }
    if (host_) {
        missed_.activation = !Ask(&FormHost::ReadersListen);
        {
            const InsideHost inside(*this, HostCall::PlaceFocus);
            host_->PlaceFocus(KeyboardFocus());
        }
        NotifyReaders(ReaderEventsForFocus(*this));
    }
}

void Form::ReadersArrived() {
    CalledBack(CallBack::ReadersArrived);
    if (host_) {
        NotifyReaders(ReaderEventsForReadersArriving(*this, missed_));
        missed_ = {};
    }
}

void Form::FocusArrived() {
    CalledBack(CallBack::FocusArrived);
    if (!active_) {
        ChangeActivation(true);  // only an active window gets the focus
    } else if (host_ && KeyboardFocus() != FocusHolder::Window) {
        const InsideHost inside(*this, HostCall::PlaceFocus);
        host_->PlaceFocus(KeyboardFocus());  // back where it belongs, unheard
    }
}

void Form::KeyDown(Key key, bool repeated) {
    CalledBack(CallBack::KeyDown);
    // Keys are the active window's: one sent to another window (a message any
    // program can post) does nothing.
    if (!active_ || repeated) {
        return;
    }
    if (key == Key::KeypadEnter) {
        // Orca's Where Am I: asked of the reader, it must not end the program. Enter
        // and Space are no reader's commands, and stay the user's for everyone.
        if (host_ && Ask(&FormHost::ScreenReaderRunning)) {
            return;
        }
        key = Key::Enter;
    }
    // Enter clicks the default button; Space clicks the button that holds the focus,
    // and a window's push button holds it whenever the window is active.
    const std::optional<std::size_t> button = PushButtonIndex();
    const bool isDefault =
        button && std::get<ButtonDesign>(design_.controls[*button].kind).isDefault;
    if ((key == Key::Enter && isDefault) || (key == Key::Space && button)) {
        RaiseClick({*button});
    }
}

void Form::ButtonClicked() {
    CalledBack(CallBack::ButtonClicked);
    const std::optional<std::size_t> button = PushButtonIndex();
    if (Visible() && button) {
        RaiseClick({*button});
    }
}

void Form::CloseRequested() {
    CalledBack(CallBack::CloseRequested);
    OnCloseRequest();
}

bool Form::RequestDefaultAction(std::optional<std::size_t> control) {
    CalledBack(CallBack::RequestDefaultAction);
    // Asked while the native window is still being made, there is no loop to run
    // the action from yet: not done, and not said to be.
    if ((control && *control >= design_.controls.size()) || !HandlesClick(control) || !host_) {
        return false;
    }
    const InsideHost inside(*this, HostCall::PostDefaultAction);
    host_->PostDefaultAction(control);
    return true;
}

void Form::DefaultAction(std::optional<std::size_t> control) {
    CalledBack(CallBack::DefaultAction);
    if (Visible() && (!control || *control < design_.controls.size())) {
        RaiseClick({control});
    }
}

bool Form::ShowsOnlyOverAnother() const {
    return host_ && Ask(&FormHost::ShowsOnlyOverAnother);
}

void Form::CalledBack(CallBack callBack) {
    if (!inside_ || ContractAllows(*inside_, callBack)) {
        return;
    }
    std::string breach(NameOf(callBack));
    breach.append(" inside ").append(NameOf(*inside_));
    std::fprintf(stderr, "%s: the host broke its contract: %s\n", design_.className.c_str(),
                 breach.c_str());
    breaches_.push_back(std::move(breach));
    assert(false && "a call-back the host contract does not allow (form_host.h)");
}

bool Form::HandlesClick(std::optional<std::size_t> control) const {
    const std::string_view source =
        control ? std::string_view(design_.controls.at(*control).name) : kFormSource;
    return bindings_.Find(source, Event::Click) != nullptr;
}

void Form::RaiseClick(const Taker& taker) {
    const std::string_view source =
        taker.control ? std::string_view(design_.controls[*taker.control].name) : kFormSource;
    Raise(source, Event::Click);
}

void Form::NotifyReaders(const std::vector<ReaderEvent>& events) {
    const bool listening = Ask(&FormHost::ReadersListen);
    std::optional<AccessibleWindow> model;  // built once, and only for a listener
    for (ReaderEvent event : events) {
        // Nobody to tell until a reader listens; but an alert is what a reader has
        // to hear before it knows there is a window to ask about.
        if (!listening && event.kind != ReaderEventKind::Alert) {
            continue;
        }
        if (event.control) {
            if (!model) {
                model = DescribeForReaders(*this);
            }
            const std::optional<std::size_t> child = model->IndexOf(*event.control);
            if (!child) {
                continue;  // hidden from readers
            }
            event.target = ReaderTarget{child};
        }
        const InsideHost inside(*this, HostCall::NotifyReaders);
        host_->NotifyReaders(event);
    }
}

std::optional<std::size_t> Form::PushButtonIndex() const {
    return PushButtonOf(design_);
}

}  // namespace forms
