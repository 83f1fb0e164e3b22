#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/focus_holder.h"
#include "forms/geometry.h"
#include "forms/layout.h"
#include "forms/window_design.h"

// What a screen reader finds in a window, and every answer to its questions: one
// model for every platform, built from the design, the layout, the labels' current
// texts and the keyboard focus each time a reader asks, so it holds no text of its
// own and costs nothing while no reader asks. A backend only converts these
// answers to its platform's types.
namespace forms {

// A window as readers read it: what the model is built from. A form is one.
class ReadableWindow {
public:
    virtual const WindowDesign& Design() const = 0;
    virtual const WindowLayout& Layout() const = 0;
    // A control's current text; empty but for labels.
    virtual const std::string& TextAt(std::size_t control) const = 0;
    virtual bool Visible() const = 0;
    virtual FocusHolder KeyboardFocus() const = 0;
    virtual std::optional<std::size_t> PushButtonIndex() const = 0;
    // Whether a click on the control, or with none on the window, runs a handler.
    virtual bool HandlesClick(std::optional<std::size_t> control) const = 0;

protected:
    ~ReadableWindow() = default;
};

// An alert is a window that readers announce when it appears, wherever the focus is.
enum class AccessibleRole { Window, Alert, StaticText, Graphic, PushButton };

// The names of the default actions: a push button is pressed, anything else that
// takes a click is clicked.
inline constexpr std::string_view kPressAction = "Press";
inline constexpr std::string_view kClickAction = "Click";

struct AccessibleStates {
    bool invisible = false;  // its window is hidden
    bool focusable = false;  // the push button
    bool focused = false;    // it holds the keyboard focus now
    bool readOnly = false;   // text and pictures: read, never edited
    friend bool operator==(const AccessibleStates&, const AccessibleStates&) = default;
};

struct AccessibleElement {
    AccessibleRole role = AccessibleRole::Window;
    std::string name;
    std::string description;
    Rect rect;                           // client pixels, inside the client area
    std::optional<std::size_t> control;  // its place in the design; none for the window
    std::string_view action;             // its default action's name; empty for none
    AccessibleStates states;

    bool HasAction() const { return !action.empty(); }
    friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

// What a reader's question about a place or the focus points at: the window itself
// or one of its children, by the child's place in reading order.
struct ReaderTarget {
    std::optional<std::size_t> child;  // none: the window itself
    friend bool operator==(const ReaderTarget&, const ReaderTarget&) = default;
};

inline constexpr ReaderTarget kReaderWindow{};

// A step a reader takes from an element to another: into the window's first or
// last child, or to the next or previous child, in reading order. Down and right
// go on in reading order, up and left back.
enum class ReaderStep { FirstChild, LastChild, Next, Previous, Up, Down, Left, Right };

struct AccessibleWindow {
    AccessibleElement window;
    // Top to bottom, then left to right, as the eye reads the window; a reader
    // never meets the stacking order.
    std::vector<AccessibleElement> children;

    // The child's place in reading order for a control of the design; none when
    // the control is hidden from readers.
    std::optional<std::size_t> IndexOf(std::size_t control) const;
    // The child for a control of the design; null when the control is hidden.
    const AccessibleElement* ChildFor(std::size_t control) const;
    // The element a reader names: the window, or a child in reading order; null
    // for a child that does not exist.
    const AccessibleElement* Element(const ReaderTarget& target) const;
    // What holds the keyboard focus; none while another window has it.
    std::optional<ReaderTarget> Focus() const;
    // Where a step from an element leads: the first and last children only from
    // the window, the others only between children; none past either end.
    std::optional<ReaderTarget> Step(const ReaderTarget& from, ReaderStep step) const;
};

// The window: its caption as its name, and as its description the texts of its
// labels in reading order, which read as one sentence of what it shows. A window
// whose caption is still its class's name (the form designer's default, which
// tells a person nothing) is named by that sentence instead, and has no
// description to repeat it. Each label is static text named by its text; the push
// button is named by its caption; a picture is a graphic named by its design, or
// hidden from readers when it has no name and no click handler, as pure
// decoration; a line is always hidden.
AccessibleWindow DescribeForReaders(const ReadableWindow& form);

// What a reader finds at a point of the client area (client pixels): the control a
// click there would reach, by the same stacking-order hit test as the mouse, or the
// window itself where that control is hidden from readers or none takes the
// click; none outside the client area.
std::optional<ReaderTarget> ReaderChildAt(const ReadableWindow& form, const AccessibleWindow& model,
                                          Point client);

// What a reader is told as the window changes. Each names the control it is about,
// or with none the window.
enum class ReaderEventKind {
    NameChanged,
    DescriptionChanged,
    Focus,            // the keyboard focus moved there
    Alert,            // an alert appeared
    LocationChanged,  // it moved or changed its size
    Shown,            // it is on the screen, told to readers that came after it showed
    // The window is the active one, with the focus at the target: told to readers
    // that came after it became active (the platform tells those already there).
    Activated,
};

struct ReaderEvent {
    ReaderEventKind kind;
    std::optional<std::size_t> control;  // in the design; none: the window
    // The same element by its place in reading order, as a platform names it to
    // readers; the form sets it as it tells the host.
    ReaderTarget target = kReaderWindow;
    friend bool operator==(const ReaderEvent&, const ReaderEvent&) = default;
};

// What readers hear when a control's text changed: the control's new name, if
// readers see it, and the window's new sentence, as its name or its description.
std::vector<ReaderEvent> ReaderEventsForText(const ReadableWindow& form, std::size_t control);
// What readers hear when the window appears: an alert is announced.
std::vector<ReaderEvent> ReaderEventsForShow(const ReadableWindow& form);
// What readers hear when the window was laid out again: the window and every
// child a reader sees moved.
std::vector<ReaderEvent> ReaderEventsForRelayout(const ReadableWindow& form);
// What readers hear when the window became active: where the focus went.
std::vector<ReaderEvent> ReaderEventsForFocus(const ReadableWindow& form);
// What happened to a window while no reader listened.
struct MissedByReaders {
    bool shown = false;       // it appeared
    bool activation = false;  // it became the active window
};

// What readers that start listening later hear of what they missed: that the
// window is shown, as they would have heard it appear (an alert announced), and
// that it is the active one with its focus, as they would have heard it activate.
std::vector<ReaderEvent> ReaderEventsForReadersArriving(const ReadableWindow& form,
                                                        const MissedByReaders& missed);

}  // namespace forms
