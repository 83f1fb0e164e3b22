/*
 * Builds the description of a window that a screen reader walks through, and the lists of events
 * that tell it what changed. DescribeForReaders makes a fresh AccessibleWindow from the form's
 * design, layout and state; the AccessibleWindow methods then answer from that alone, without
 * asking the form again. RoleOf decides whether readers see a control, for the children and for
 * the text and location events alike, so that these agree. Events name a control by its index in
 * the design, targets by its place among the children, and IndexOf leads from the first to the
 * second.
 */
#include "forms/reader_access.h"

#include <algorithm>
#include <tuple>
#include <variant>
#include <vector>

#include "forms/hit_test.h"

namespace forms {
namespace {

// The role a reader hears for a control, or none when the control is hidden from
// readers; name is what the reader calls it.
std::optional<AccessibleRole> RoleOf(const ReadableWindow& form, std::size_t control,
                                     std::string* name) {
    // name may be null where only the presence of a role matters, and it stays untouched when
    // there is none. at() throws for an index outside the design.
    const ControlKind& kind = form.Design().controls.at(control).kind;
    if (std::holds_alternative<LabelDesign>(kind)) {
        if (name) {
            *name = form.TextAt(control);
        }
        return AccessibleRole::StaticText;
    }
    if (const auto* button = std::get_if<ButtonDesign>(&kind)) {
        if (name) {
            *name = button->caption;
        }
        return AccessibleRole::PushButton;
    }
    if (const auto* picture = std::get_if<PictureDesign>(&kind)) {
        // A picture that takes clicks is kept even without a name, or readers would have no
        // element to carry its action.
        if (picture->readerName.empty() && !form.HandlesClick(control)) {
            return std::nullopt;  // decoration
        }
        if (name) {
            *name = picture->readerName;
        }
        return AccessibleRole::Graphic;
    }
    return std::nullopt;  // a line
}

// The caption a form designer gives a new window is its class's name.
bool NamedByWhatItShows(const WindowDesign& design) {
    // Such a caption tells a reader nothing about the window, so the labels' sentence takes the
    // name's place.
    return design.caption == design.className;
}

AccessibleStates StatesOf(const ReadableWindow& form, AccessibleRole role) {
    const FocusHolder focus = form.KeyboardFocus();
    // Visibility is the whole window's, so it is the same for each element of one description.
    AccessibleStates states{.invisible = !form.Visible()};
    switch (role) {
        case AccessibleRole::Window:
        case AccessibleRole::Alert:
            states.focused = focus == FocusHolder::Window;
            break;
        case AccessibleRole::StaticText:
        case AccessibleRole::Graphic:
            states.readOnly = true;
            break;
        case AccessibleRole::PushButton:
            states.focusable = true;
            states.focused = focus == FocusHolder::PushButton;
            break;
    }
    return states;
}

std::string_view ActionOf(const ReadableWindow& form, std::optional<std::size_t> control,
                          AccessibleRole role) {
    if (!form.HandlesClick(control)) {
        return {};
    }
    return role == AccessibleRole::PushButton ? kPressAction : kClickAction;
}

// The window's sentence: its labels' texts in reading order.
std::string Sentence(const std::vector<AccessibleElement>& children) {
    std::string sentence;
    for (const AccessibleElement& child : children) {
        // An empty label is skipped, which keeps stray spaces out of the joined text.
        if (child.role == AccessibleRole::StaticText && !child.name.empty()) {
            if (!sentence.empty()) {
                sentence += ' ';
            }
            sentence += child.name;
        }
    }
    return sentence;
}

}  // namespace

std::optional<std::size_t> AccessibleWindow::IndexOf(std::size_t control) const {
    const auto found = std::find_if(
        children.begin(), children.end(),
        [control](const AccessibleElement& child) { return child.control == control; });
    if (found == children.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - children.begin());
}

const AccessibleElement* AccessibleWindow::ChildFor(std::size_t control) const {
    const std::optional<std::size_t> index = IndexOf(control);
    return index ? &children[*index] : nullptr;
}

const AccessibleElement* AccessibleWindow::Element(const ReaderTarget& target) const {
    if (!target.child) {
        return &window;
    }
    // An index kept from an earlier, longer description gives null instead of reading past the
    // end. The pointer holds only while children is unchanged.
    return *target.child < children.size() ? &children[*target.child] : nullptr;
}

std::optional<ReaderTarget> AccessibleWindow::Focus() const {
    if (window.states.focused) {
        return kReaderWindow;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].states.focused) {
            return ReaderTarget{i};
        }
    }
    return std::nullopt;
}

std::optional<ReaderTarget> AccessibleWindow::Step(const ReaderTarget& from,
                                                   ReaderStep step) const {
    const std::size_t count = children.size();
    switch (step) {
        case ReaderStep::FirstChild:
        case ReaderStep::LastChild:
            if (from.child || count == 0) {
                return std::nullopt;
            }
            return ReaderTarget{step == ReaderStep::FirstChild ? 0 : count - 1};
        case ReaderStep::Next:
        case ReaderStep::Down:
        case ReaderStep::Right:
            // The window has no siblings, and the last child does not wrap round to the first.
            if (!from.child || *from.child + 1 >= count) {
                return std::nullopt;
            }
            return ReaderTarget{*from.child + 1};
        case ReaderStep::Previous:
        case ReaderStep::Up:
        case ReaderStep::Left:
            // The index is unsigned, so stepping back from 0 would wrap to a huge number. An index
            // past the end is turned away too, rather than stepped back into the list.
            if (!from.child || *from.child == 0 || *from.child >= count) {
                return std::nullopt;
            }
            return ReaderTarget{*from.child - 1};
    }
    return std::nullopt;
}

AccessibleWindow DescribeForReaders(const ReadableWindow& form) {
    const WindowDesign& design = form.Design();
    const WindowLayout& layout = form.Layout();
    const Rect area{0, 0, layout.clientSize.width, layout.clientSize.height};

    // Top to bottom, then left to right; controls at the same place keep the
    // design's order.
    std::vector<std::size_t> order(design.controls.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorting goes by the part inside the window: a control starting at -5 counts as top 0. Tops
    // are compared exactly, so one at top 10, left 200 comes before one at top 11, left 0. The
    // index at the end settles ties, whose order std::sort alone does not keep.
    const auto place = [&](std::size_t i) {
        const Rect r = Intersect(layout.controls.at(i).rect, area);
        return std::tuple(r.top, r.left, i);
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return place(a) < place(b); });

    AccessibleWindow result;
    for (const std::size_t i : order) {
        std::string name;
        if (const std::optional<AccessibleRole> role = RoleOf(form, i, &name)) {
            result.children.push_back({.role = *role,
                                       .name = std::move(name),
                                       .description = design.controls[i].readerDescription,
                                       .rect = Intersect(layout.controls[i].rect, area),
                                       .control = i,
                                       .action = ActionOf(form, i, *role),
                                       .states = StatesOf(form, *role)});
        }
    }
    const AccessibleRole role = design.alert ? AccessibleRole::Alert : AccessibleRole::Window;
    result.window = {.role = role,
                     .rect = area,
                     .action = ActionOf(form, std::nullopt, role),
                     .states = StatesOf(form, role)};
    // The children must be complete by now, since the sentence is put together from their names.
    if (NamedByWhatItShows(design)) {
        result.window.name = Sentence(result.children);
    } else {
        result.window.name = design.caption;
        result.window.description = Sentence(result.children);
    }
    return result;
}

std::optional<ReaderTarget> ReaderChildAt(const ReadableWindow& form, const AccessibleWindow& model,
                                          Point client) {
    if (!model.window.rect.Contains(client)) {
        return std::nullopt;
    }
    const Taker taker = HitTest(form.Design(), form.Layout(), client);
    if (!taker.control) {
        return kReaderWindow;
    }
    // A hit on a control that readers do not see, such as a decorative picture, finds no index; a
    // target without a child is the window, so the window answers for it.
    return ReaderTarget{model.IndexOf(*taker.control)};
}

std::vector<ReaderEvent> ReaderEventsForText(const ReadableWindow& form, std::size_t control) {
    std::vector<ReaderEvent> events;
    if (RoleOf(form, control, nullptr)) {
        events.push_back({ReaderEventKind::NameChanged, control});
    }
    // A label's text is also part of the window's sentence, so the window changes with it: in its
    // name or its description, whichever holds the sentence.
    events.push_back({NamedByWhatItShows(form.Design()) ? ReaderEventKind::NameChanged
                                                        : ReaderEventKind::DescriptionChanged,
                      std::nullopt});
    return events;
}

std::vector<ReaderEvent> ReaderEventsForShow(const ReadableWindow& form) {
    if (!form.Design().alert) {
        return {};
    }
    return {{ReaderEventKind::Alert, std::nullopt}};
}

std::vector<ReaderEvent> ReaderEventsForRelayout(const ReadableWindow& form) {
    // The window comes first, then the controls readers see, in the design's order and not in
    // reading order.
    std::vector<ReaderEvent> events{{ReaderEventKind::LocationChanged, std::nullopt}};
    for (std::size_t i = 0; i < form.Design().controls.size(); ++i) {
        if (RoleOf(form, i, nullptr)) {
            events.push_back({ReaderEventKind::LocationChanged, i});
        }
    }
    return events;
}

std::vector<ReaderEvent> ReaderEventsForReadersArriving(const ReadableWindow& form,
                                                        const MissedByReaders& missed) {
    std::vector<ReaderEvent> events;
    // A window that has been hidden again in the meantime is not announced as shown.
    if (missed.shown && form.Visible()) {
        events.push_back({ReaderEventKind::Shown, std::nullopt});
    }
    if (missed.activation) {
        // The activation is reported where the focus is now, on the button or the window; with the
        // focus elsewhere the loop adds nothing.
        for (const ReaderEvent& focus : ReaderEventsForFocus(form)) {
            events.push_back({ReaderEventKind::Activated, focus.control});
        }
    }
    return events;
}

std::vector<ReaderEvent> ReaderEventsForFocus(const ReadableWindow& form) {
    switch (form.KeyboardFocus()) {
        case FocusHolder::PushButton:
            return {{ReaderEventKind::Focus, form.PushButtonIndex()}};
        case FocusHolder::Window:
            return {{ReaderEventKind::Focus, std::nullopt}};
        case FocusHolder::Elsewhere:
            return {};
    }
    return {};
}

}  // namespace forms
