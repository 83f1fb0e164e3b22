#include "forms/reader_access.h"

#include <algorithm>
#include <tuple>
#include <variant>
#include <vector>

#include "forms/form.h"

namespace forms {
namespace {

// The role a reader hears for a control, or none when the control is hidden from
// readers; name is what the reader calls it.
std::optional<AccessibleRole> RoleOf(const Form& form, std::size_t control, std::string& name) {
    const ControlKind& kind = form.Design().controls[control].kind;
    if (std::holds_alternative<LabelDesign>(kind)) {
        name = form.TextAt(control);
        return AccessibleRole::StaticText;
    }
    if (const auto* button = std::get_if<ButtonDesign>(&kind)) {
        name = button->caption;
        return AccessibleRole::PushButton;
    }
    if (const auto* picture = std::get_if<PictureDesign>(&kind)) {
        if (picture->readerName.empty() && !form.HandlesClick(control)) {
            return std::nullopt;  // decoration
        }
        name = picture->readerName;
        return AccessibleRole::Graphic;
    }
    return std::nullopt;  // a line
}

}  // namespace

const AccessibleElement* AccessibleWindow::ChildFor(std::size_t control) const {
    const auto found = std::find_if(
        children.begin(), children.end(),
        [control](const AccessibleElement& child) { return child.control == control; });
    return found == children.end() ? nullptr : &*found;
}

AccessibleWindow DescribeForReaders(const Form& form) {
    const WindowDesign& design = form.Design();
    const Size client = form.Layout().clientSize;
    const Rect area{0, 0, client.width, client.height};

    // Top to bottom, then left to right; controls at the same place keep the
    // design's order.
    std::vector<std::size_t> order(design.controls.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto place = [&](std::size_t i) {
        const Rect r = Intersect(form.Layout().controls[i].rect, area);
        return std::tuple(r.top, r.left, i);
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return place(a) < place(b); });

    AccessibleWindow result;
    for (const std::size_t i : order) {
        std::string name;
        if (const std::optional<AccessibleRole> role = RoleOf(form, i, name)) {
            result.children.push_back({.role = *role,
                                       .name = std::move(name),
                                       .description = design.controls[i].readerDescription,
                                       .rect = Intersect(form.Layout().controls[i].rect, area),
                                       .control = i,
                                       .hasDefaultAction = form.HandlesClick(i),
                                       .focusable = *role == AccessibleRole::PushButton});
        }
    }
    result.window = {.role = AccessibleRole::Window,
                     .name = design.caption,
                     .rect = area,
                     .hasDefaultAction = form.HandlesClick(std::nullopt)};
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
