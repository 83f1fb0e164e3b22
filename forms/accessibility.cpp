/*
 * Describes a form for screen readers as one window element and a list of child elements.
 * DescribeForReaders visits each control's design with an ElementMaker, which gives an element or
 * nothing, then sorts the elements into reading order and joins the label texts into the window's
 * description. The result is a snapshot: label texts and positions are those of the moment of the
 * call.
 */
#include "forms/accessibility.h"

#include <algorithm>
#include <variant>

#include "forms/form.h"

namespace forms {
namespace {

// A visitor with one overload for each kind of control; an empty result leaves the control out. It
// holds references into the form, so it must not outlive it.
class ElementMaker {
public:
    ElementMaker(const Form& form, std::size_t control)
        : form_(form),
          control_(control),
          design_(form.Design().controls[control]),
          layout_(form.Layout().controls[control]) {}

    std::optional<AccessibleElement> operator()(const LabelDesign&) const {
        return Element(AccessibleRole::StaticText, form_.TextAt(control_));
    }
    std::optional<AccessibleElement> operator()(const PictureDesign& picture) const {
        // A picture that reacts to clicks is kept even without a name, so that its action can
        // still be reached.
        if (picture.readerName.empty() && !form_.HandlesClick(control_)) {
            return std::nullopt;  // decoration
        }
        return Element(AccessibleRole::Graphic, picture.readerName);
    }
    std::optional<AccessibleElement> operator()(const LineDesign&) const { return std::nullopt; }
    std::optional<AccessibleElement> operator()(const ButtonDesign& button) const {
        AccessibleElement element = Element(AccessibleRole::PushButton, button.caption);
        element.focusable = true;
        return element;
    }

private:
    AccessibleElement Element(AccessibleRole role, std::string name) const {
        // Positions count from the client area's corner, and a control that reaches past the edge
        // is reported only by its part inside.
        const Size client = form_.Layout().clientSize;
        return {.role = role,
                .name = std::move(name),
                .description = design_.readerDescription,
                .rect = Intersect(layout_.rect, {0, 0, client.width, client.height}),
                .control = control_,
                .hasDefaultAction = form_.HandlesClick(control_)};
    }

    const Form& form_;
    std::size_t control_;
    const ControlDesign& design_;
    const ControlLayout& layout_;
};

bool ReadsBefore(const AccessibleElement& a, const AccessibleElement& b) {
    // A single pixel of height decides: an element at top 10, left 200 is read before one at top
    // 11, left 0.
    if (a.rect.top != b.rect.top) {
        return a.rect.top < b.rect.top;
    }
    return a.rect.left < b.rect.left;
}

}  // namespace

const AccessibleElement* AccessibleWindow::ChildFor(std::size_t control) const {
    const auto found = std::find_if(children.begin(), children.end(), [control](const auto& child) {
        return child.control == control;
    });
    // Null for a control that was left out, such as a line. The pointer leads into children and is
    // good only while that list is unchanged.
    return found == children.end() ? nullptr : &*found;
}

AccessibleWindow DescribeForReaders(const Form& form) {
    const WindowDesign& design = form.Design();
    AccessibleWindow result;
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        // The element keeps index i as its control, so ChildFor still finds it after sorting.
        if (auto element = std::visit(ElementMaker(form, i), design.controls[i].kind)) {
            result.children.push_back(std::move(*element));
        }
    }
    // Stable: controls at the same place keep the design's order.
    std::stable_sort(result.children.begin(), result.children.end(), ReadsBefore);

    const Size client = form.Layout().clientSize;
    result.window = {.role = AccessibleRole::Window,
                     .name = design.caption,
                     .rect = {0, 0, client.width, client.height},
                     .hasDefaultAction = form.HandlesClick(std::nullopt)};
    // Runs after the sort, so the texts join in reading order: labels "There are", "" and "223
    // days" give "There are 223 days". The empty label adds no second space but remains a child.
    for (const AccessibleElement& child : result.children) {
        if (child.role == AccessibleRole::StaticText && !child.name.empty()) {
            if (!result.window.description.empty()) {
                result.window.description += ' ';
            }
            result.window.description += child.name;
        }
    }
    return result;
}

}  // namespace forms
