#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "forms/geometry.h"

// What a screen reader finds in a window: one model for every platform, built from
// the design, the layout and the labels' current texts each time a reader asks,
// so it holds no text of its own and costs nothing while no reader asks.
namespace forms {

class Form;

enum class AccessibleRole { Window, StaticText, Graphic, PushButton };

struct AccessibleElement {
    AccessibleRole role = AccessibleRole::Window;
    std::string name;
    std::string description;
    Rect rect;                           // client pixels, inside the client area
    std::optional<std::size_t> control;  // its place in the design; none for the window
    bool hasDefaultAction = false;       // a click handler is bound: the action clicks
    bool focusable = false;              // the push button
    friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

struct AccessibleWindow {
    AccessibleElement window;
    // Top to bottom, then left to right, as the eye reads the window; a reader
    // never meets the stacking order.
    std::vector<AccessibleElement> children;

    // The child for a control of the design; null when the control is hidden
    // from readers.
    const AccessibleElement* ChildFor(std::size_t control) const;
};

// The window: its caption as its name, and as its description the texts of its
// labels in reading order, which read as one sentence of what it shows. Each
// label is static text named by its text; the push button is named by its
// caption; a picture is a graphic named by its design, or hidden from readers
// when it has no name and no click handler, as pure decoration; a line is always
// hidden.
AccessibleWindow DescribeForReaders(const Form& form);

}  // namespace forms
