#include "tests/support/recording_backend.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "tests/support/fake_measurer.h"
#include "tests/support/picture_header.h"

namespace testsupport {
namespace {

std::string At(forms::Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string_view KindOf(forms::ReaderEventKind kind) {
    switch (kind) {
        case forms::ReaderEventKind::NameChanged:
            return "name of";
        case forms::ReaderEventKind::DescriptionChanged:
            return "description of";
        case forms::ReaderEventKind::Focus:
            return "focus on";
        case forms::ReaderEventKind::Alert:
            return "alert";
        case forms::ReaderEventKind::LocationChanged:
            return "place of";
        case forms::ReaderEventKind::Shown:
            return "shown";
        case forms::ReaderEventKind::Activated:
            return "active, focus on";
    }
    return "?";
}

// Decides which monitor a window is on: one 400 wide placed at x 900 has its centre at 1100, so it
// belongs to a second monitor that starts at 1024.
forms::Point Centre(forms::Point place, forms::Size size) {
    return {place.x + size.width / 2, place.y + size.height / 2};
}

}  // namespace

RecordingHost::RecordingHost(RecordingBackend& backend, forms::Form& form)
    : backend_(backend),
      form_(form),
      name_(form.Design().className),
      place_(form.Position()),
      size_(form.Layout().clientSize) {
    backend_.hosts_.push_back(this);
    told_ = Under();  // a window made on a monitor has it from the start
}

RecordingHost::~RecordingHost() {
    std::erase(backend_.hosts_, this);
    std::erase_if(backend_.posted_, [this](const auto& posted) { return posted.host == this; });
    std::erase(backend_.deactivatedLate_, this);
    if (backend_.active_ == this) {
        backend_.active_ = nullptr;
    }
    if (backend_.focus_ == this) {
        backend_.focus_ = nullptr;
        backend_.focusHolder_ = forms::FocusHolder::Elsewhere;
    }
}

// A call after the end is noted as a fault but still logged, so the log stays complete.
void RecordingHost::Call(const std::string& entry) {
    if (backend_.ended_) {
        backend_.faults_.push_back("after the end: " + entry);
    }
    backend_.Record(entry);
}

void RecordingHost::Stand(const forms::Standing& standing) {
    over_ = static_cast<const RecordingHost*>(standing.over);
    offset_ = standing.offset;
    if (over_ != nullptr) {
        place_ = {over_->place_.x + offset_.x, over_->place_.y + offset_.y};
    }
}

void RecordingHost::CarryThoseStandingOver() {
    for (RecordingHost* host : backend_.hosts_) {
        if (host->over_ == this && host->shown_) {
            host->place_ = {place_.x + host->offset_.x, place_.y + host->offset_.y};
            host->NoteDpiNews();
        }
    }
}

void RecordingHost::NoteDpiNews() {
    if (const Monitor under = Under();
        backend_.callsBack_ && (under.dpi != told_.dpi || under.area != told_.area)) {
        dpiNewsPending_ = true;
    }
}

Monitor RecordingHost::Under() const {
    const auto& monitors = backend_.monitors_;
    if (monitors.empty()) {
        return {{}, backend_.windowDpi_.value_or(0)};
    }
    return monitors[backend_.MonitorAt(Centre(place_, size_))];
}

void RecordingHost::Show(bool activate, const forms::Standing& standing) {
    std::string entry = "show " + name_ + (activate ? "" : " without activating");
    if (standing.over != nullptr) {
        const auto* over = static_cast<const RecordingHost*>(standing.over);
        entry += " over " + over->name_ + " at " + At(standing.offset);
    }
    Call(entry);
    backend_.RecordShown(form_);
    Stand(standing);
    shown_ = true;
    if (over_ != nullptr) {
        NoteDpiNews();
    }
    if (!backend_.callsBack_ || !activate) {
        return;
    }
    // The window that had the activation hears first that it lost it.
    RecordingHost* previous = std::exchange(backend_.active_, this);
    backend_.HandActivation(previous != this ? previous : nullptr, *this);
}

void RecordingHost::Hide() {
    Call("hide " + name_);
    shown_ = false;
    over_ = nullptr;
    if (backend_.focus_ == this) {
        backend_.focus_ = nullptr;
        backend_.focusHolder_ = forms::FocusHolder::Elsewhere;
    }
    if (backend_.callsBack_ && backend_.active_ == this) {
        backend_.active_ = nullptr;  // another program's window has it now
        if (backend_.DrawsOptionalNewsAway()) {
            backend_.deactivatedLate_.push_back(this);
        } else {
            form_.ActivationChanged(false);
        }
    }
}

void RecordingHost::MoveTo(forms::Point screen) {
    Call("move " + name_ + " to " + At(screen));
    place_ = screen;
    if (backend_.callsBack_) {
        ReportPlace(true);
    }
    CarryThoseStandingOver();
}

void RecordingHost::Repaint() {
    Call("repaint " + name_);
}

void RecordingHost::Relayout(const forms::Standing& standing) {
    const forms::Size client = form_.Layout().clientSize;
    Call("lay out " + name_ + " at " + At(form_.Position()) + " " + std::to_string(client.width) +
         "x" + std::to_string(client.height));
    if (relayingOut_) {
        backend_.faults_.push_back("a relayout of " + name_ + " inside another");
    }
    relayingOut_ = true;
    ++relayoutsInLastChange_;
    size_ = client;
    place_ = form_.Position();
    Stand(standing);
    if (backend_.callsBack_) {
        try {
            ReportPlace(true);
        } catch (...) {
            relayingOut_ = false;
            throw;
        }
    }
    relayingOut_ = false;
    CarryThoseStandingOver();
}

void RecordingHost::ReportPlace(bool own) {
    if (!backend_.popupsOnlyOverAnother_ && !(own && backend_.DrawsOptionalNewsAway())) {
        form_.Moved(place_);  // Wayland tells no window where it stands
    }
    if (backend_.qtTiming_) {
        NoteDpiNews();
        return;
    }
    // Where it tells no window its place, it still tells it of another screen.
    const Monitor under = Under();
    const bool news = (under.dpi > 0 && under.dpi != told_.dpi) ||
                      (backend_.popupsOnlyOverAnother_ && under.area != told_.area);
    told_ = under;
    if (news) {
        ReportDpi(under.dpi);
    }
}

void RecordingHost::ReportDpi(int dpi) {
    told_.dpi = dpi;
    if (!relayingOut_) {
        relayoutsInLastChange_ = 0;  // a change of its own, not one met inside a relayout
    }
    form_.DpiChanged(dpi);
}

void RecordingHost::DeliverMonitorNews() {
    dpiNewsPending_ = false;
    told_ = Under();
    // As Qt's screen change: the place read again, then the ratio's news, whether
    // or not the new screen's DPI is another.
    if (!backend_.popupsOnlyOverAnother_) {
        form_.Moved(place_);
    }
    ReportDpi(told_.dpi);
}

void RecordingHost::PlaceFocus(forms::FocusHolder holder) {
    Call("focus " + name_ + (holder == forms::FocusHolder::PushButton ? " push button" : ""));
    if (holder == forms::FocusHolder::Elsewhere ||
        (backend_.focus_ == this && backend_.focusHolder_ == holder)) {
        return;  // where it is already: the platform reports nothing
    }
    backend_.focus_ = this;
    backend_.focusHolder_ = holder;
    if (backend_.callsBack_ && holder == forms::FocusHolder::Window && !backend_.qtTiming_) {
        form_.FocusArrived();
    }
}

bool RecordingHost::ReadersListen() const {
    return backend_.ReadersListen();
}

void RecordingHost::NotifyReaders(const forms::ReaderEvent& event) {
    // A control index outside the form's design makes at() throw instead of logging a wrong name.
    Call("readers hear: " + std::string(KindOf(event.kind)) + " " + name_ +
         (event.control ? " " + form_.Design().controls.at(*event.control).name : std::string()));
}

void RecordingHost::PostDefaultAction(std::optional<std::size_t> control) {
    Call("post the default action of " + name_ +
         (control ? " " + form_.Design().controls.at(*control).name : std::string()));
    backend_.posted_.push_back({this, control});  // run by RunPosted, as from the loop
}

bool RecordingHost::ScreenReaderRunning() const {
    return backend_.ScreenReaderRunning();
}

int RecordingHost::MonitorDpi() const {
    return backend_.qtTiming_ ? told_.dpi : Under().dpi;
}

forms::Rect RecordingHost::MonitorArea() const {
    return backend_.qtTiming_ ? told_.area : Under().area;
}

bool RecordingHost::ShowsOnlyOverAnother() const {
    return backend_.popupsOnlyOverAnother_ && !form_.Design().activateOnShow;
}

// The backend ----------------------------------------------------------------

RecordingBackend::RecordingBackend(int dpi, forms::Size screen) : dpi_(dpi), screen_(screen) {}

forms::Rgb RecordingBackend::SystemColourOf(forms::SystemColour colour) const {
    if (colour == forms::SystemColour::WindowBackground) {
        return kRecordedWindowColour;
    }
    // The colour's number goes into the blue channel, so a test can tell which system colour was
    // asked for.
    return {0x12, 0x34, static_cast<std::uint8_t>(colour)};
}

forms::Size RecordingBackend::MeasureText(const forms::Font& font, std::string_view text) const {
    return FakeMeasurer().MeasureText(font, text);
}

int RecordingBackend::Ascent(const forms::Font& font) const {
    return FakeMeasurer().Ascent(font);
}

forms::Size RecordingBackend::PictureSize(const forms::Picture& picture) const {
    const auto header = ReadPictureHeader(picture.bytes);
    if (!header) {
        throw std::invalid_argument("not a picture");
    }
    return header->size;
}

std::unique_ptr<forms::FormHost> RecordingBackend::CreateHost(forms::Form& form) {
    const std::string& name = form.Design().className;
    // Fails before anything is logged, so a failed window leaves no "create" entry. The name stays
    // set, and later attempts fail too.
    if (name == failToCreate_) {
        throw std::runtime_error("could not create " + name);
    }
    Record("create " + name + " at " + At(form.Position()));
    return std::make_unique<RecordingHost>(*this, form);
}

RecordingBackend::~RecordingBackend() = default;

void RecordingBackend::EndNow() {
    // Set before the throw, so that calls made while the exception unwinds count as coming after
    // the end.
    ended_ = true;
    Record("end");
    throw ProgramEnded{};
}

std::size_t RecordingBackend::MonitorAt(forms::Point point) const {
    // The one that holds the point, or else the nearest, as both platforms take it.
    const auto distance = [&](const Monitor& monitor) {
        const forms::Rect& r = monitor.area;
        const long long dx = std::max({r.left - point.x, 0, point.x - (r.Right() - 1)});
        const long long dy = std::max({r.top - point.y, 0, point.y - (r.Bottom() - 1)});
        return dx * dx + dy * dy;
    };
    const auto nearest = std::ranges::min_element(
        monitors_, [&](const Monitor& a, const Monitor& b) { return distance(a) < distance(b); });
    return nearest != monitors_.end() ? static_cast<std::size_t>(nearest - monitors_.begin()) : 0;
}

const RecordingHost* RecordingBackend::HostOf(const forms::Form& form) const {
    return HostFor(form);
}

bool RecordingBackend::Shows(const forms::Form& form) const {
    const RecordingHost* host = HostFor(form);
    return host != nullptr && host->Shown();
}

RecordingHost* RecordingBackend::HostFor(const forms::Form& form) const {
    const auto found = std::ranges::find_if(
        hosts_, [&](const RecordingHost* host) { return &host->Form() == &form; });
    return found != hosts_.end() ? *found : nullptr;
}

const forms::Form* RecordingBackend::Active() const {
    return active_ != nullptr ? &active_->Form() : nullptr;
}

const forms::Form* RecordingBackend::FocusWindow() const {
    return focus_ != nullptr ? &focus_->Form() : nullptr;
}

// Acts whether or not callbacks are on. Both pointers are cleared first, so a form that asks
// during its callback finds no active window.
void RecordingBackend::Deactivate() {
    if (RecordingHost* had = std::exchange(active_, nullptr)) {
        if (focus_ == had) {
            focus_ = nullptr;
            focusHolder_ = forms::FocusHolder::Elsewhere;
        }
        had->Form().ActivationChanged(false);
    }
}

void RecordingBackend::Activate(forms::Form& form) {
    RecordingHost* host = HostFor(form);
    // A window that never takes the keyboard is never activated, not by a click.
    if (host == nullptr || !host->Shown() || !form.Design().activateOnShow || active_ == host) {
        return;
    }
    RecordingHost* previous = std::exchange(active_, host);
    HandActivation(previous, *host);
}

void RecordingBackend::HandActivation(RecordingHost* from, RecordingHost& to) {
    if (from != nullptr && !newActivationFirst_) {
        from->Form().ActivationChanged(false);
    }
    to.Form().ActivationChanged(true);
    if (from != nullptr && newActivationFirst_) {
        from->Form().ActivationChanged(false);
    }
}

void RecordingBackend::SetMonitorDpi(std::size_t monitor, int dpi) {
    monitors_.at(monitor).dpi = dpi;
    const std::vector<RecordingHost*> hosts = hosts_;
    for (RecordingHost* host : hosts) {
        if (MonitorAt(Centre(host->Place(), host->ClientSize())) != monitor) {
            continue;
        }
        if (qtTiming_) {
            host->NoteDpiNews();
        } else if (dpi != host->told_.dpi) {
            host->ReportDpi(dpi);
        }
    }
}

void RecordingBackend::MoveWindow(forms::Form& form, forms::Point screen) {
    RecordingHost* host = HostFor(form);
    host->place_ = screen;
    host->ReportPlace();
    host->CarryThoseStandingOver();
}

void RecordingBackend::RunPosted() {
    for (RecordingHost* host : std::exchange(deactivatedLate_, {})) {
        if (std::ranges::find(hosts_, host) != hosts_.end() && active_ != host) {
            host->form_.ActivationChanged(false);
        }
    }
    const std::vector<RecordingHost*> hosts = hosts_;
    for (RecordingHost* host : hosts) {
        // A hidden popup hears nothing until it shows again.
        if (host->dpiNewsPending_ && host->shown_ &&
            std::ranges::find(hosts_, host) != hosts_.end()) {
            host->DeliverMonitorNews();
        }
    }
    const std::vector<Posted> posted = std::exchange(posted_, {});
    for (const Posted& action : posted) {
        if (std::ranges::find(hosts_, action.host) != hosts_.end()) {
            action.host->Form().DefaultAction(action.control);
        }
    }
}

// Goes straight to the form, with no check that it is shown and no change of activation; Activate
// does that part.
void RecordingBackend::Click(forms::Form& form, forms::Point point) {
    form.MouseDown(point);
    form.MouseUp(point);
}

}  // namespace testsupport
